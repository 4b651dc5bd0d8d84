# Entry points: `make play` to ride, `make test` to check. Builds go through CMakePresets.json.
.PHONY: all deps play test asan-test bench fuzz screenshots clean

NPROC := $(shell nproc 2>/dev/null || echo 4)
ARGS ?=
FUZZ_SECONDS ?= 60

all: test

deps:
	@scripts/deps.sh

# Configure once; afterwards ninja re-runs CMake by itself when a CMakeLists.txt changes.
build/%/build.ninja:
	cmake --preset $*

# Only what a ride needs: the game, and the config server with its content when the tree has them.
play: deps build/release/build.ninja
	cmake --build --preset release --target gallop \
		$$(ninja -C build/release -t targets all | sed -n 's/^\(gallop-config-server\|remote_assets\): .*/\1/p')
	scripts/play.sh $(ARGS)

test: deps build/debug/build.ninja
	cmake --build --preset debug
	ctest --preset debug -j$(NPROC)

asan-test: deps build/asan/build.ninja
	cmake --build --preset asan
	ctest --preset asan -j$(NPROC)

bench: deps build/release/build.ninja
	cmake --build --preset release
	@found=0; \
	for b in build/release/bench/*; do \
		if [ -f "$$b" ] && [ -x "$$b" ]; then found=1; echo "== $$b"; "$$b" || exit 1; fi; \
	done; \
	if [ $$found -eq 0 ]; then echo "bench: no benchmark programs under build/release/bench"; fi

# The libFuzzer targets (built beside the sanitizer tests in build/asan), each run FUZZ_SECONDS on its
# corpus under tests/fuzz/corpus.
fuzz: deps build/asan/build.ninja
	cmake --build --preset fuzz
	scripts/fuzz.sh $(FUZZ_SECONDS)

# The README's pictures (docs/screenshots), taken in the window under Xvfb.
screenshots: deps build/debug/build.ninja
	cmake --build --preset debug --target gallop
	scripts/screenshots.sh build/debug/gallop

clean:
	rm -rf build
