# Top-level commands; each does the whole job from a fresh clone.
#   make play   optimised build, then opens the game (headless demo where no display exists)
#   make test   sanitised build in build/, content validation, every test
#   make bench  optimised build in build-release/, every benchmark (the scene changes pinned to one core and to four)
#   make test-arm64  cross build for arm64 in build-arm64/, content validation and every test under emulation
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps play test bench release checked clean fuzz test-arm64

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

# The scene changes run pinned to one core, closer to a phone's one busy core, and to four
# cores, a phone's count; every other benchmark runs unpinned.
BENCH_CPU ?= 3
BENCH_CPUS4 ?= 4-7
bench: release
	@for b in build-release/bench/*/bench_*; do \
	  case $$b in */bench_scene_change) continue;; esac; \
	  echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done
	@echo "== build-release/bench/game/bench_scene_change on four cores (taskset -c $(BENCH_CPUS4))"
	@taskset -c $(BENCH_CPUS4) build-release/bench/game/bench_scene_change
	@echo "== build-release/bench/game/bench_scene_change pinned to one core (taskset -c $(BENCH_CPU))"
	@taskset -c $(BENCH_CPU) build-release/bench/game/bench_scene_change

# The phones' processor: the same tests, cross-built for arm64 and run under user-mode
# emulation (no sanitizers there: the emulator does not run them). Mesa's softpipe draws the
# headless frames there: llvmpipe compiles its shaders at run time, which emulation makes
# too slow to finish.
ARM64_RUN = qemu-aarch64-static
test-arm64:
	@scripts/install-deps --arm64
	@cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOYCAR_WERROR=ON >/dev/null
	@cmake --build build-arm64 -j $(JOBS)
	$(ARM64_RUN) build-arm64/toycar --validate --content build-arm64/content
	cd build-arm64 && GALLIUM_DRIVER=softpipe ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-release build-arm64

# Fuzz targets (clang, libFuzzer) in build-fuzz/; each runs FUZZ_SECONDS from its seed corpus.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = save_reader json_record png_decode content_reader package script garage_backup
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DTOYCAR_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  "-DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
	@cmake --build build-fuzz -j $(JOBS) $(foreach t,$(FUZZ_TARGETS),--target fuzz_$(t))
	@for t in $(FUZZ_TARGETS); do \
	  echo "== fuzz_$$t ($(FUZZ_SECONDS) s)"; mkdir -p build-fuzz/corpus/$$t; \
	  scripts/fuzz-seeds $$t build-fuzz/seeds/$$t; \
	  build-fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	    -print_final_stats=1 build-fuzz/corpus/$$t build-fuzz/seeds/$$t > build-fuzz/fuzz_$$t.log 2>&1 \
	    || { tail -n 60 build-fuzz/fuzz_$$t.log; exit 1; }; \
	  grep -E "^(Done|stat::(number_of_executed_units|peak_rss_mb))" build-fuzz/fuzz_$$t.log; \
	done
