# Thin wrapper around CMake.  `make run` builds and starts the program,
# `make test` builds and runs every test (installing test-only packages first).
BUILD_TYPE ?= Release
BUILD_DIR  ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

ifeq ($(SANITIZE),1)
  BUILD_DIR  := build-sanitize
  BUILD_TYPE := Debug
  CMAKE_FLAGS += -DCASCADIX_SANITIZE=ON -DCASCADIX_BENCHMARKS=OFF
endif
ifeq ($(WERROR),1)
  CMAKE_FLAGS += -DCASCADIX_WERROR=ON
endif

.PHONY: build run test test-deps clean

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/cascadix

test: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-deps:
	@./tools/install-test-deps

clean:
	rm -rf build build-sanitize
