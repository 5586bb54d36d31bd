# The install benchmark (bench/install): builds the host tree and prints its figures.
# Not a step of `make test`.
.PHONY: bench-install

bench-install: host
	cmake --build $(HOST) --target bench-install
