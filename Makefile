# The front door: `make run` and `make test` each install what is missing,
# configure, build and then start the program or run every test.

PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-asan assets bench soak fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@if [ ! -x $(BUILD)/window/kramelit ]; then \
	  echo "make run: the window is not built yet"; exit 1; fi
	@$(BUILD)/window/kramelit

test: build
	@ctest --preset $(PRESET) --output-on-failure

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Draws the pictures under assets/ again from their descriptions.
assets: build
	@cmake --build --preset $(PRESET) --target assets-redraw

bench: build
	@bench/run-all $(BUILD)

soak: build
	@tests/soak/run $(BUILD)

fuzz: deps
	@tests/fuzz/giflib-source build/fuzz/giflib-source
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@tests/fuzz/run build/fuzz

clean:
	@rm -rf build
