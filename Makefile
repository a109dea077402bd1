# The two commands: `make run` and `make test`. Both install what is missing first, as does
# `make atelier`, which opens the classroom window.
BUILD   ?= build
WERROR  ?= OFF
JOBS    ?= 2

.PHONY: all deps configure build run atelier web web-zip test bench package test-sanitize fuzz clean

all: build

deps:
	@tools/install-deps.sh $(BUILD)

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DQUARNEL_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@$(BUILD)/quarnel

atelier: build
	@$(BUILD)/quarnel-atelier

# The page, served on 127.0.0.1 at a free port (the address is printed), and as one zip.
web: build
	@cd $(BUILD)/page && exec python3 -m http.server --bind 127.0.0.1 0

web-zip: build
	@tools/web-zip.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# Benchmarks, packaging and the sanitizer and fuzz runs each live in a script of their own.
bench: build
	@tools/bench.sh $(BUILD)

package: build
	@tools/package.sh $(BUILD)

test-sanitize: deps
	@tools/test-sanitize.sh

fuzz: deps
	@tools/fuzz.sh

clean:
	rm -rf $(BUILD)
