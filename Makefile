# SPDX-FileCopyrightText: 2026 Крамелит developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The front door: `make run` and `make test` each install what is missing,
# configure, build and then start the program or run every test. `make run`
# configures and builds only the program; `make test` configures the tests,
# the artwork tools and the benchmarks as well, and builds everything.

PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: all deps deps-test configure configure-test build build-test run test test-asan assets bench soak fuzz clean \
	web serve test-web bench-web windows windows-configure test-windows test-trixie

all: build

deps:
	@scripts/install-deps

deps-test:
	@scripts/install-deps --test

# A web page's address given to make (make web KRAMELIT_HOMEPAGE=https://.../)
# is set in the build, for the program and the page alike. The shell reads
# it from the environment, so that no character of it is read as a command;
# CMake checks it.
homepage_setting = $(if $(KRAMELIT_HOMEPAGE),"-DKRAMELIT_HOMEPAGE=$$KRAMELIT_HOMEPAGE")

configure: deps
	@cmake --preset $(PRESET) $(homepage_setting) >/dev/null

configure-test: deps-test
	@cmake --preset $(PRESET) -DKRAMELIT_BUILD_TESTS=ON $(homepage_setting) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

build-test: configure-test
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target kramelit
	@$(BUILD)/window/kramelit

# KRAMELIT_JOBS: how many jobs a test that builds the program itself may use.
# Every test runs once; one that drives a window manager, a compositor, Wine
# or a screen reader runs once more when it fails, and the summary names it
# (scripts/run-tests.sh). TEST_RETRY=0 runs those once too. The tests named
# web.* test the page, which make test-web builds and runs them on.
test: build-test
	@KRAMELIT_JOBS=$(JOBS) scripts/run-tests.sh $(PRESET) -E '^web\.' --output-on-failure

# make test on Debian 13 in a chroot of its own (scripts/test-trixie.sh): a
# clean clone of HEAD, so commit first. Needs root or sudo.
test-trixie:
	@scripts/test-trixie.sh $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Draws the pictures under assets/ again from their descriptions.
assets: build-test
	@cmake --build --preset $(PRESET) --target assets-redraw

bench: build-test
	@bench/run-all.sh $(BUILD)

soak: build-test
	@tests/soak/run.sh $(BUILD)

fuzz:
	@scripts/install-deps --fuzz
	@tests/fuzz/giflib-source.sh build/fuzz/giflib-source
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@tests/fuzz/run.sh build/fuzz

# The page: a static folder in build/web that any web server can serve.
WEB := build/web
WEB_NODE := build/web-tests

# The buttons' faces come from the desktop window, drawn at build time.
web: configure
	@scripts/install-deps --web
	@cmake --build --preset $(PRESET) -j $(JOBS) --target kramelit-button-faces
	@web/build $(WEB) $(BUILD)

# make serve PORT=8000 for another port than 8080.
PORT ?= 8080
serve: web
	@node web/serve.js $(WEB) "$(PORT)"

# The tests' browser driver and its tools, from npm at the versions of the
# committed lockfile, kept out of the source tree. package.json pins the two
# packages that Lighthouse's trace engine asks for as "latest": npm ci
# refuses a lockfile with a "latest" once a newer version is published.
$(WEB_NODE)/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json
	@mkdir -p $(WEB_NODE)
	@cp tests/web/package.json tests/web/package-lock.json $(WEB_NODE)/
	@npm ci --prefix $(WEB_NODE) --no-audit --no-fund --loglevel=error

# The desktop build draws the window that the page is compared with. The
# page with Orca (web.orca_from_the_keyboard, on $(WEB)) is a CTest test of
# the build: it drives a screen reader, so it runs once more when it fails.
test-web: build-test web $(WEB_NODE)/node_modules/.package-lock.json
	@status=0; \
	NODE_PATH=$(abspath $(WEB_NODE))/node_modules tests/web/run $(WEB) $(BUILD) || status=1; \
	scripts/run-tests.sh $(PRESET) -R '^web\.' --output-on-failure || status=1; \
	exit $$status

bench-web: web $(WEB_NODE)/node_modules/.package-lock.json
	@NODE_PATH=$(abspath $(WEB_NODE))/node_modules node bench/web.js $(WEB)

# The Windows program, cross-built with MinGW-w64: Qt and giflib are built
# from Debian's sources once into a cache outside the tree
# (packaging/windows/build-deps), then the program, its portable zip and its
# installer under build/windows/packages. With a code-signing certificate,
#   make windows KRAMELIT_SIGN_PFX=/path/school.pfx KRAMELIT_SIGN_PASSWORD_FILE=/path/password
#     [KRAMELIT_SIGN_TIMESTAMP=http://timestamp.example/]
# the program (before it is packed) and the installer are signed; the paths
# reach CMake through the environment, never through this file's commands.
windows: windows-configure
	@cmake --build --preset windows -j $(JOBS) --target windows-packages
	@cat build/windows/packages/sizes.txt build/windows/packages/signing.txt

# The preset takes the libraries' folder from the environment, every time.
windows_configure = prefix=$$(JOBS=$(JOBS) packaging/windows/build-deps) && \
	KRAMELIT_WINDOWS_PREFIX=$$prefix cmake --preset windows

windows-configure:
	@scripts/install-deps --windows
	@$(windows_configure) >/dev/null

# The Windows build's tests under Wine on a virtual display: the drill's and
# the components' tests, the program by pointer clicks, the zip and the
# installer. Every one of them runs under Wine, so each runs once more when
# it fails, as the desktop tests of `make test` do: Wine on a loaded machine
# now and then stalls a package test until its timeout.
test-windows: windows
	@$(windows_configure) -DKRAMELIT_BUILD_TESTS=ON >/dev/null
	@cmake --build --preset windows -j $(JOBS)
	@tests/windows/run-ctest.sh --output-on-failure

clean:
	@rm -rf build
