# The two commands a person needs: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: run test bench soak deps build-debug build-release format tidy clean

deps:
	@scripts/install-deps

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# Builds the optimised preset and starts the program.
run: build-release
	@build/release/bin/stickman-arena $(ARGS)

# Builds with the sanitizers and runs every test.
test: build-debug
	@ctest --preset debug

# Optimised benchmarks; each prints "name key=value ..." lines.
bench: build-release
	@for b in build/release/bin/bench_*; do $$b || exit 1; done

# A 60-minute autopilot run, headless and sped up: resident memory and frame times per game minute.
# SOAK_ARGS="--minutes 10 --seed 3" for a shorter or another run.
soak: build-release
	@build/release/bin/soak_arena $(SOAK_ARGS)

format:
	@find engine game avatar runtime apps tests bench -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs -r clang-format -i

# clang-tidy over the engine, the runtime and the game with the checks in .clang-tidy.
tidy: build-debug
	@find engine runtime game -name '*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p build/debug --quiet 2>/dev/null \
		| grep -E 'warning:|error:' | sort -u || echo "tidy: clean"

clean:
	@rm -rf build
