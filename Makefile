# A thin front for the CMake presets. `make help` lists the commands; docs/building.md explains them.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
export WINE

CTEST = ctest --parallel $(JOBS) $(if $(ONLY),--tests-regex '$(ONLY)',--no-tests=error)

.PHONY: all build run test bench fuzz dist format setup clean help
.NOTPARALLEL:
MAKEFLAGS += --no-print-directory

all: build/windows/build.ninja ## build the folder that ships, build/tesmar/
	@cmake --build --preset windows --parallel $(JOBS) --target ship -- --quiet

run: all ## start the sample game, or GAME=path/to/script
	@tools/run-game $(GAME)

test: build ## run every test, or those that match ONLY=regex
	@$(CTEST) --preset native
	@tools/with-windows $(CTEST) --preset windows

bench: build/windows/build.ninja build/host/build.ninja ## measure speed against references, or ONLY=regex
	@cmake --build --preset host --parallel $(JOBS) --target benchmarks
	@cmake --build --preset windows --parallel $(JOBS) --target benchmarks
	@tools/with-windows tools/run-benchmarks '$(ONLY)'

fuzz: build/native/build.ninja ## run each fuzzer for FUZZ_SECONDS, or ONLY=regex
	@cmake --build --preset native --parallel $(JOBS) --target fuzzers
	@tools/run-fuzzers $(FUZZ_SECONDS) $(JOBS) '$(ONLY)'

dist: all ## pack build/tesmar.zip: the engine, its C header and import library, samples, manual, licences
	@tools/make-dist

format: setup ## format the sources
	@tools/format

build: build/native/build.ninja build/windows/build.ninja ## build the engine and its tests, and run nothing
	@cmake --build --preset native --parallel $(JOBS)
	@cmake --build --preset windows --parallel $(JOBS)

setup: ## install what is missing (every other command does this first)
	@tools/setup

clean: ## remove build/; the shared cache stays
	rm -rf build

help: ## list the commands
	@awk -F ':.*## ' '/^[a-z]+:.*## / { printf "make %-8s %s\n", $$1, $$2 }' Makefile

build/%/build.ninja: | setup
	@cmake --preset $* --log-level=WARNING >/dev/null
