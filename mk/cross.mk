# The cross build: build/win with mingw-w64 (cmake/mingw-w64.cmake), linked against the
# static libjpeg-turbo that scripts/build-libjpeg-mingw.sh builds once under the build
# folder. It carries the payload that the host build generated (the packer's output)
# when there is one, else the placeholder blocks. Targets: libjpeg-mingw, cross.
LIBJPEG_MINGW := $(abspath $(BUILD))/libjpeg-mingw
PAYLOAD_GENERATED := $(abspath $(HOST))/payload/payload_data.cpp
PAYLOAD_PLACEHOLDER := $(CURDIR)/src/payload/payload_placeholder.cpp

.PHONY: libjpeg-mingw cross

libjpeg-mingw: deps
	@bash scripts/build-libjpeg-mingw.sh $(LIBJPEG_MINGW)

# The payload source is chosen when the recipe runs, after the host build made it.
cross: host libjpeg-mingw
	@payload=$(PAYLOAD_GENERATED); [ -f "$$payload" ] || payload=$(PAYLOAD_PLACEHOLDER); \
	cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release \
	  -DJPEG_INCLUDE_DIR=$(LIBJPEG_MINGW)/include -DJPEG_LIBRARY=$(LIBJPEG_MINGW)/lib/libjpeg.a \
	  -DVQ3K_PAYLOAD_SOURCE="$$payload" >/dev/null
	cmake --build $(WIN) -j$(JOBS)
