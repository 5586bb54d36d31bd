# Benchmarks (not part of make test): `make bench` builds the host tree and runs each
# benchmark script. bench/pack prints the packer's ratio and speed beside gzip, zopfli,
# xz and zstd.
.PHONY: bench

bench: host
	bash bench/pack/run.sh $(HOST)
