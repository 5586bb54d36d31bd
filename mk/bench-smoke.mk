# The benchmarks' smoke step of `make test`: every benchmark program runs once on a small
# input, so that none can break unseen. It checks only that each runs and prints its
# figures; it asserts no time (the figures are in docs/architecture.md and the bench READMEs).
.PHONY: bench-smoke
TEST_STEPS += bench-smoke

bench-smoke: host
	$(HOST)/bench_decode 1
	$(HOST)/bench_install 1
	$(HOST)/bench_list_save 2000 1
	CORPORA="default headers" RUNS=1 bash bench/pack/run.sh $(HOST)
