# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The front door: `make run` and `make test` each install what is missing,
# configure, build and then start the program or run every test. `make run`
# builds only the program; `make test` builds everything else as well.

PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps deps-test configure build run test test-asan assets bench soak fuzz clean \
	windows windows-configure test-windows

all: build

deps:
	@scripts/install-deps

deps-test:
	@scripts/install-deps --test

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target kramelit
	@$(BUILD)/window/kramelit

test: deps-test build
	@ctest --preset $(PRESET) --output-on-failure

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Draws the pictures under assets/ again from their descriptions.
assets: build
	@cmake --build --preset $(PRESET) --target assets-redraw

bench: deps-test build
	@bench/run-all $(BUILD)

soak: deps-test build
	@tests/soak/run $(BUILD)

fuzz:
	@scripts/install-deps --fuzz
	@tests/fuzz/giflib-source build/fuzz/giflib-source
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@tests/fuzz/run build/fuzz

# The Windows program, cross-built with MinGW-w64: Qt and giflib are built
# from Debian's sources once into a cache outside the tree
# (packaging/windows/build-deps), then the program, its portable zip and its
# installer under build/windows/packages.
windows: windows-configure
	@cmake --build --preset windows -j $(JOBS) --target windows-packages

windows-configure:
	@scripts/install-deps --windows
	@prefix=$$(JOBS=$(JOBS) packaging/windows/build-deps) && \
	  KRAMELIT_WINDOWS_PREFIX=$$prefix cmake --preset windows >/dev/null

# The Windows build's tests under Wine on a virtual display: the drill's and
# the components' tests, the program by pointer clicks, the zip and the
# installer.
test-windows: windows
	@cmake --build --preset windows -j $(JOBS)
	@tests/windows/run-ctest

clean:
	@rm -rf build
