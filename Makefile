# Entry points: `make play` to ride, `make test` to check. Builds go through CMakePresets.json.
.PHONY: all deps play test asan-test bench fuzz screenshots clean web web-play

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
	@if command -v em++ >/dev/null; then $(MAKE) --no-print-directory web; fi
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
	cmake --build --preset debug --target gallop gallop-config-server remote_assets
	scripts/screenshots.sh build/debug/gallop

# The browser build: the page, gallop.js, gallop.wasm and the packaged assets in build/web.
# emcc's own tools run on Debian's node modules.
build/web-cmake/build.ninja:
	NODE_PATH=/usr/share/nodejs cmake --preset web

web: deps build/web-cmake/build.ninja
	NODE_PATH=/usr/share/nodejs cmake --build --preset web
	@echo "web: build/web is ready (index.html, gallop.js, gallop.wasm, gallop.data)"

# Serves build/web and the sample remote content with the bundled config server on 127.0.0.1.
web-play: web build/release/build.ninja
	cmake --build --preset release --target gallop-config-server \
		$$(ninja -C build/release -t targets all | sed -n 's/^\(remote_assets\): .*/\1/p')
	scripts/web-play.sh $(ARGS)

clean:
	rm -rf build
