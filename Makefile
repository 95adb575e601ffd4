# Two entry points for a fresh Debian machine: `make run` and `make test`.
# Both install what is missing, configure and build; nothing is downloaded but Debian packages.
# `make run` builds the program alone; `make install` puts it and its content under PREFIX.

PACKAGES := cmake g++ make pkg-config python3 clang-format \
            libgtest-dev libgmock-dev libbenchmark-dev \
            libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libopenal-dev \
            libsqlite3-dev libcurl4-openssl-dev libyaml-cpp-dev \
            fonts-dejavu-core libfontconfig-dev zlib1g-dev

BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
# The test folders whose programs start threads: the downloads worker, the settings writer (the
# store's tests, the game's saves on the real content, and the program itself in the app tests),
# the local web server and the content loader's parsers.
TSAN_TESTS ?= platform banners app game content
FUZZ_BUILD ?= build-fuzz
# How long `make fuzz` runs the content fuzzer, in seconds.
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev
# The soak: frames of a seeded random player, in the build given (the release one by default).
SOAK_FRAMES ?= 5000
SOAK_BUILD  ?= $(BUILD)
SOAK_ARGS   ?=
JOBS       ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
WERROR     ?= OFF
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PREFIX     ?= $(HOME)/.local
# The browser build: the page in WEB_BUILD, its libraries built once from Debian's sources into
# GUNSIM_CACHE (kept between builds and clean clones), served on WEB_ADDRESS:WEB_PORT.
WEB_BUILD    ?= build-web
GUNSIM_CACHE ?= $(HOME)/.cache/gunsim
WEB_DEPS     ?= $(GUNSIM_CACHE)/web-deps
WEB_ADDRESS  ?= 127.0.0.1
WEB_PORT     ?= 8080
# tools/web/build-deps.sh installs the tools it builds with (emscripten among them) itself.
WEB_PACKAGES := python3 fonts-dejavu-core
WEB_TEST_PACKAGES := chromium
WEB_ENV = EM_CONFIG=$(WEB_DEPS)/emscripten.config NODE_PATH=/usr/share/nodejs \
          PKG_CONFIG_LIBDIR=$(WEB_DEPS)/lib/pkgconfig

.PHONY: run program install test deps configure build sanitize tsan fuzz soak bench format format-check clean banners \
        web web-serve web-test

run: program
	./$(BUILD)/app/gunsim $(ARGS)

program: configure
	cmake --build $(BUILD) -j $(JOBS) --target gunsim

# gunsim in $(PREFIX)/bin, its content in $(PREFIX)/share/gunsim/content.
install: program
	cmake --install $(BUILD) --prefix $(PREFIX)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Installs only what is missing; `apt-get update` runs only then.
deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DGUNSIM_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Tests under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGUNSIM_SANITIZE=ON -DGUNSIM_WERROR=$(WERROR) -DGUNSIM_BENCH=OFF >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The tests that use threads, under ThreadSanitizer; only their programs are built.
tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGUNSIM_TSAN=ON -DGUNSIM_WERROR=$(WERROR) -DGUNSIM_BENCH=OFF >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS:%=%_tests)
	@for t in $(TSAN_TESTS); do \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	    ctest --test-dir $(TSAN_BUILD)/tests/$$t --output-on-failure -j $(JOBS) || exit 1; \
	done

# The content loader under libFuzzer (clang, ASan, UBSan) for FUZZ_SECONDS, from seeds made from
# content/ and the corpus it kept from earlier runs. Only the fuzz target and what it links is
# built. What it finds is written to $(FUZZ_BUILD)/fuzz/crashes/.
fuzz: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGUNSIM_FUZZ=ON -DGUNSIM_BENCH=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target content_fuzz
	python3 tools/fuzz_seeds.py content $(FUZZ_BUILD)/fuzz/seeds
	mkdir -p $(FUZZ_BUILD)/fuzz/corpus $(FUZZ_BUILD)/fuzz/crashes
	$(FUZZ_BUILD)/tests/fuzz/content_fuzz $(FUZZ_BUILD)/fuzz/corpus $(FUZZ_BUILD)/fuzz/seeds \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/fuzz/crashes/

# A seeded impatient player over every screen for SOAK_FRAMES frames; it fails on a crash or on
# growth of memory or objects. SOAK_BUILD=$(ASAN_BUILD) reuses the sanitizer build.
soak:
	@[ "$(SOAK_BUILD)" != "$(BUILD)" ] || $(MAKE) --no-print-directory configure
	cmake --build $(SOAK_BUILD) -j $(JOBS) --target soak
	ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=32 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $(SOAK_BUILD)/tools/soak --frames $(SOAK_FRAMES) $(SOAK_ARGS)

# The sample banner set on the address the scenes' banner values name, for a run beside
# `make run`; a plain static file server, stopped with Ctrl+C.
banners:
	python3 -m http.server 8642 --bind 127.0.0.1 --directory tools/banner-server

# gunsim.js, gunsim.wasm, gunsim.data (the content) and index.html in $(WEB_BUILD).
web:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"
	JOBS=$(JOBS) tools/web/build-deps.sh $(WEB_DEPS)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/cmake -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_PREFIX_PATH=$(WEB_DEPS) -DCMAKE_FIND_ROOT_PATH=$(WEB_DEPS) \
	  -DGUNSIM_PAGE_DIR=$(abspath $(WEB_BUILD)) -DGUNSIM_WERROR=$(WERROR) >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS) --target gunsim

# The page on http://$(WEB_ADDRESS):$(WEB_PORT)/ until Ctrl+C; WEB_ADDRESS=0.0.0.0 for a phone.
web-serve: web
	python3 tools/web/serve.py $(WEB_BUILD) --address $(WEB_ADDRESS) --port $(WEB_PORT)

# The page in headless Chromium, driven by puppeteer-core: a pistol, three shots by touch, the
# total kept over a reload. Screenshots go to $(WEB_BUILD)/shots.
web-test: web
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_TEST_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps PACKAGES="nodejs npm"
	$(WEB_ENV) em++ -std=c++20 -fexceptions -O1 -I. engine/base/Chars.cpp tests/web/chars_check.cpp \
	  -o $(WEB_BUILD)/chars_check.js
	node --no-experimental-fetch $(WEB_BUILD)/chars_check.js
	cd tests/web && npm ci --no-audit --no-fund --silent
	node tests/web/play.mjs $(WEB_BUILD)
	@# The desktop's figure for the same screen, beside the page's, when the benchmarks are built.
	@if [ -x $(BUILD)/bench/pistol/bench_pistol ]; then \
	  $(BUILD)/bench/pistol/bench_pistol --benchmark_filter='BusiestGunScreen/1280/720' \
	    --benchmark_min_time=0.2 2>/dev/null | grep BusiestGunScreen; \
	else echo "desktop figures: build the benchmarks (make test) to see them beside the page's"; fi

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')

format:
	clang-format -i $(FORMAT_FILES)

format-check: deps
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "format: clean"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
