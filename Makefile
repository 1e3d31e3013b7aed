# The two commands a person needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test tsan bench fuzz soak deps build-debug build-release build-fuzz format tidy clean

deps:
	@scripts/install-deps

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target stickman-arena

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

build-fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_content fuzz_preferences fuzz_record

# Builds the optimised preset and starts the program.
run: build-release
	@build/release/bin/stickman-arena $(ARGS)

# Builds with the sanitizers and runs every test.
test: build-debug
	@ctest --preset debug

# The mesh-split and background-job tests under ThreadSanitizer (a build of their own, not part of
# `make test`).
tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target services_tests
	@TSAN_OPTIONS=halt_on_error=1 SDL_AUDIODRIVER=dummy build/tsan/bin/services_tests \
		--gtest_filter='MeshPartition*:MeshSplit.*:MeshSeparateVerts*:Dismemberment*'

# Optimised benchmarks; each prints "name key=value ..." lines.
bench: build-release
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bin/bench_*; do $$b || exit 1; done

# The libFuzzer targets (clang), each run FUZZ_S seconds side by side; crash inputs land in
# tests/fuzz/corpus/<target>/, which `make test` replays.
FUZZ_S ?= 60
fuzz: build-fuzz
	@scripts/run-fuzz $(FUZZ_S)

# A 60-minute autopilot run, headless and sped up: resident memory and frame times per game minute.
# SOAK_ARGS="--minutes 10 --seed 3" for a shorter or another run.
soak: build-release
	@cmake --build --preset release -j $(JOBS) --target soak_arena
	@build/release/bin/soak_arena $(SOAK_ARGS)

format:
	@find engine game avatar runtime apps tests bench -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

# clang-tidy over the engine, the runtime and the game with the checks in .clang-tidy.
tidy: build-debug
	@find engine runtime game -name '*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p build/debug --quiet 2>/dev/null \
		| grep -E 'warning:|error:' | sort -u || echo "tidy: clean"

clean:
	@rm -rf build
