# Top-level commands; each does the whole job from a fresh clone.
#   make play   optimised build, then opens the game (headless demo where no display exists)
#   make test   sanitised build in build/, content validation, every test
#   make bench  optimised build in build-release/, every benchmark
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps play test bench release checked clean fuzz

deps:
	@scripts/install-deps

checked: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=Debug -DTOYCAR_SANITIZE=ON -DTOYCAR_WERROR=ON >/dev/null
	@cmake --build build -j $(JOBS)

release: deps
	@cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTOYCAR_BENCH=ON >/dev/null
	@cmake --build build-release -j $(JOBS)

test: checked
	build/toycar --validate --content build/content
	cd build && ctest --output-on-failure -j $(JOBS)

play: release
	@scripts/play build-release

bench: release
	@for b in build-release/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

clean:
	rm -rf build build-release
