# The front door: every target sets up what is missing, then calls the CMake presets.
.PHONY: all setup build run test asan bench package install clean

all: build

setup:
	@bash scripts/setup-deps

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default

# Builds the program alone (the tests and benchmarks are `make test`'s and `make bench`'s),
# then runs it on a copy of demo/ under build/, so running never edits tracked files.
run: setup
	@cmake --preset default >/dev/null
	@echo "Building veldmark (the program alone) and starting it in build/demo ..."
	@cmake --build --preset default --target veldmark -- --quiet
	@bash scripts/demo-workspace build/demo
	@cd build/demo && ../veldmark $(ARGS)

test: build
	@ctest --preset default

# The Debian package, build/veldmark_X.Y.Z_ARCH.deb: install it with
# apt install ./build/veldmark_X.Y.Z_amd64.deb
package: build
	@cmake --build --preset default --target package

# Installs into PREFIX (default /usr/local): the program, its manual page and documents.
PREFIX ?= /usr/local
install: build
	@cmake --install build --prefix $(PREFIX)

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan -LE e2e

# Every benchmark and a summary of the tracked figures (about a minute; BENCH_ARGS=--quick
# leaves out the 100 MB conversions).
bench: build
	@python3 scripts/bench-report $(BENCH_ARGS) build/veldmark_bench

clean:
	@rm -rf build build-asan build-release-gcc build-release-clang
