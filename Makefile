# Thin wrapper around CMake's presets (CMakePresets.json).  `make run` builds
# and starts the program, `make test` builds and runs every test (installing
# test-only packages first).
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX     ?= /usr/local

# The presets name the trees: `release` builds in build/, `sanitize` in
# build-sanitize/ (SANITIZE=1), `web` in build-web/, `windows` in
# build-windows/.  A tree of one's own (BUILD_DIR, WEB_DIR, WINDOWS_DIR on the
# command line, as before the presets) is no longer taken: `cmake --build
# --preset` builds in its preset's tree only.  Nor is BUILD_TYPE: the presets
# set the build type, and CMAKE_FLAGS=-DCMAKE_BUILD_TYPE=... changes it.
$(foreach v,BUILD_DIR WEB_DIR WINDOWS_DIR BUILD_TYPE,$(if $(filter command line,$(origin $(v))),\
  $(error $(v) is no longer taken: the presets of CMakePresets.json name the trees and the build type)))
PRESET      := release
BUILD_DIR   := build
WEB_DIR     := build-web
WINDOWS_DIR := build-windows

# The -D flags after `--preset`, which win over the preset's: CMAKE_FLAGS for
# the host's tree and the page's, -DCASCADIX_WERROR=ON for all three with
# WERROR=1.  The latter kept apart, since a command line's CMAKE_FLAGS=...
# would drop anything the Makefile added to it.  CONFIGURE_FLAGS are those
# that `make run` and `make test` give the host's configure, before the rest.
WERROR_FLAGS := $(if $(filter 1,$(WERROR)),-DCASCADIX_WERROR=ON)
CONFIGURE_FLAGS :=
# The groups `make test` leaves out, each with its reason: the Windows
# program and the page under the sanitizers, which check the native code
# only, and any group that CASCADIX_SKIP_GROUPS names.
SKIP_WINDOWS := $(if $(filter windows,$(CASCADIX_SKIP_GROUPS)),CASCADIX_SKIP_GROUPS names windows)
SKIP_PAGE    := $(if $(filter web,$(CASCADIX_SKIP_GROUPS)),CASCADIX_SKIP_GROUPS names web)
# A build for the tests has them and the benchmarks; `make run`'s first
# configure has neither, and looks for no test library.
TEST_CMAKE_FLAGS := -DBUILD_TESTING=ON -DCASCADIX_BENCHMARKS=ON

ifeq ($(SANITIZE),1)
  PRESET    := sanitize
  BUILD_DIR := build-sanitize
  # The preset leaves the benchmarks out; a -D after it would put them back.
  TEST_CMAKE_FLAGS := -DBUILD_TESTING=ON
  SKIP_WINDOWS := not under the sanitizers (the plain make test runs it)
  SKIP_PAGE    := not under the sanitizers (the plain make test runs it)
endif
TEST_WINDOWS := $(if $(SKIP_WINDOWS),,windows)

# Where the tests and their tools keep their files: temporary files (lintian
# leaves some), tmux its sockets, wine the menus it makes, fontconfig its
# cache, Chromium its profile and certificate store.  Under the build tree,
# not in /tmp or the home folder, and made anew by each `make test`.  Wine
# alone runs without TMPDIR (see tools/wine-server).
TEST_HOME := $(CURDIR)/$(BUILD_DIR)/test-home
TEST_ENV  := TMPDIR=$(TEST_HOME)/tmp TEST_TMPDIR=$(TEST_HOME)/tmp/ TMUX_TMPDIR=$(TEST_HOME)/tmp \
  HOME=$(TEST_HOME) \
  XDG_CACHE_HOME=$(TEST_HOME)/cache XDG_CONFIG_HOME=$(TEST_HOME)/config \
  XDG_DATA_HOME=$(TEST_HOME)/data XDG_RUNTIME_DIR=$(TEST_HOME)/runtime

.PHONY: build run test build-deps test-deps clean windows windows-deps
.PHONY: install uninstall package
.PHONY: fuzz bench format lint mutants po
.PHONY: web web-run web-test web-deps web-bench

build:
	cmake --preset $(PRESET) $(CONFIGURE_FLAGS) $(CMAKE_FLAGS) $(WERROR_FLAGS)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build-deps
	@$(MAKE) --no-print-directory build $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,\
	  CONFIGURE_FLAGS="-DBUILD_TESTING=OFF -DCASCADIX_BENCHMARKS=OFF")
	./$(BUILD_DIR)/cascadix

# The host's build, then tools/run-tests: the Windows program built (the
# host's tests run it under wine on a pseudo-terminal too), the host's tests,
# the Windows program's own under wine, and the page's; each group whatever
# the others gave, and a line for each at the end.
test: test-deps
	@$(MAKE) --no-print-directory build \
	  CONFIGURE_FLAGS="$(TEST_CMAKE_FLAGS) -DCASCADIX_WINDOWS_EXE=$(if $(TEST_WINDOWS),$(CURDIR)/$(WINDOWS_DIR)/cascadix.exe)"
	@rm -rf $(TEST_HOME) && mkdir -p -m 0700 $(TEST_HOME)/tmp $(TEST_HOME)/runtime
	@$(TEST_ENV) JOBS=$(JOBS) ./tools/run-tests $(BUILD_DIR) \
	  "$(if $(SKIP_WINDOWS),skip:$(SKIP_WINDOWS),$(WINDOWS_DIR))" "$(if $(SKIP_PAGE),skip:$(SKIP_PAGE),yes)"

build-deps:
	@./tools/install-deps build

test-deps:
	@./tools/install-deps build test export tmux real-terminals $(TEST_WINDOWS) $(if $(SKIP_PAGE),,web)

# The browser page: the core compiled to WebAssembly, inlined with the page's
# script and styles into one file, $(WEB_DIR)/cascadix.html.  The preset names
# Emscripten's toolchain file, as emcmake would, and gives emscripten's
# optimizer, which runs under the node on PATH, Debian's acorn (NODE_PATH).
web: web-deps
	cmake --preset web $(CMAKE_FLAGS) $(WERROR_FLAGS)
	cmake --build --preset web -j $(JOBS)

web-deps:
	@./tools/install-deps web

# The page needs no server: it opens from file://.
web-run: web
	@echo "The page is $(abspath $(WEB_DIR))/cascadix.html: open it in a browser."
	@if [ -n "$${DISPLAY}$${WAYLAND_DISPLAY}" ] && command -v xdg-open >/dev/null 2>&1; then \
	  xdg-open "$(abspath $(WEB_DIR))/cascadix.html"; fi

# The page's tests drive Debian's Chromium, then its Firefox ESR, through
# puppeteer-core, pinned in package-lock.json, which `make web` installs.
web-test: web
	node --test --test-reporter=spec test/web/
	CASCADIX_BROWSER=firefox node --test --test-reporter=spec test/web/

# The page's sizes, load time, key-to-paint time and a key burst.
web-bench: web
	node test/web/bench.mjs

# $(WINDOWS_DIR)/cascadix.exe, statically linked, its tests (with GoogleTest
# from Debian's sources), and cascadix-windows.zip with the program, a
# README for Windows users and the licence as LICENSE.txt.  The preset empties
# PKG_CONFIG_LIBDIR, so that nothing of the host's is found.
windows: windows-deps
	cmake --preset windows $(WERROR_FLAGS)
	cmake --build --preset windows -j $(JOBS)

windows-deps:
	@./tools/install-deps windows

# Installs bin/cascadix and its manual page under PREFIX (DESTDIR=... to stage
# them elsewhere) and keeps the list of the files, staging path included, for
# `make uninstall`.  Builds only when nothing is built yet, and leaves no file
# of its own in the build tree but that list, so that `sudo make install`
# after `make` leaves the tree to its owner.
install:
	@test -x $(BUILD_DIR)/cascadix || $(MAKE) build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)" --strip
	sed 's|^|$(DESTDIR)|' $(BUILD_DIR)/install_manifest.txt > $(BUILD_DIR)/installed_files.txt
	rm -f $(BUILD_DIR)/install_manifest.txt

uninstall:
	@test -f $(BUILD_DIR)/installed_files.txt || \
	  { echo "nothing to uninstall: make install writes $(BUILD_DIR)/installed_files.txt" >&2; exit 1; }
	while IFS= read -r file || [ -n "$$file" ]; do rm -f "$$file"; done \
	  < $(BUILD_DIR)/installed_files.txt
	rm -f $(BUILD_DIR)/installed_files.txt

# The Debian package, in $(BUILD_DIR)/; its dependencies come from dpkg-shlibdeps.
# Under umask 022, as dpkg-buildpackage builds: CPack gives the package's
# members and folders the modes the umask leaves (its times come from
# SOURCE_DATE_EPOCH, cmake/source-date-epoch.cmake).
package: build
	umask 022 && cmake --build --preset $(PRESET) --target package

# The libFuzzer targets, built apart with clang in build-fuzz/, each run for
# FUZZ_SECONDS (60 by default).  Not part of `make test`.
fuzz:
	./test/fuzz/run

# Mutation testing, not part of `make test` (doc/MUTANTS.md): tools/mutants/run
# for the C++ sources, Stryker for the page's script.  FILES cuts it to some
# files (shell patterns; page.js alone leaves the C++ out, and C++ files alone
# the page), SAMPLE to that many C++ mutants drawn with SEED, PAGE_LINES
# (first-last) to those lines of page.js.
MUTANTS_CXX  := $(if $(FILES),$(filter-out %.js,$(FILES)),all)
MUTANTS_PAGE := $(if $(FILES),$(filter %.js,$(FILES)),all)
mutants: test-deps $(if $(MUTANTS_PAGE),web)
	@./tools/install-deps mutants
	$(if $(MUTANTS_CXX),./tools/mutants/run $(if $(filter-out all,$(MUTANTS_CXX)),--files $(MUTANTS_CXX)) \
	  $(if $(SAMPLE),--sample $(SAMPLE)) $(if $(SEED),--seed $(SEED)))
	$(if $(MUTANTS_PAGE),CASCADIX_WEB_BUILD=$(abspath $(WEB_DIR)) npx --no-install stryker run \
	  tools/mutants/stryker.config.mjs $(if $(PAGE_LINES),--mutate src/frontends/web/page.js:$(PAGE_LINES)))

# The benchmarks against their targets, in a release build with the tests'
# helpers.
bench: build
	@./tools/install-deps bench
	./$(BUILD_DIR)/test/bench/step_bytes_bench
	./$(BUILD_DIR)/test/bench/program_loop_bench
	./$(BUILD_DIR)/test/bench/program_session_bench
	$(MAKE) web-bench
	./test/bench/instructions-per-step $(BUILD_DIR)

# The code checks CI runs: the core's includes, the formatting, clang-tidy
# (over the build's compile commands), shellcheck on the shell scripts and
# ESLint on the JavaScript (tools/lint).  `make format` fixes the formatting.
lint: build
	@./tools/install-deps lint
	JOBS=$(JOBS) ./tools/lint $(BUILD_DIR)

# The translators' template from the table of texts, merged into every PO
# file: new texts appear untranslated, changed ones fuzzy (the build then
# shows the English until a translator has looked).
po: build
	./$(BUILD_DIR)/texts_pot > po/cascadix.pot
	for po in po/*.po; do msgmerge --quiet --update --backup=none --no-wrap "$$po" po/cascadix.pot; done

format:
	@./tools/install-deps lint
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-fuzz $(WEB_DIR) $(WINDOWS_DIR)
