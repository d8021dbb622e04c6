# Tessel: `make run` plays the game, `make test` runs every test.
# Both install the Debian packages they miss first (apt-get; needs root on a fresh machine).

BUILD ?= build
SAN_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
CRASH_SECONDS ?= 600
JOBS ?= $(shell nproc)
PACKAGES := build-essential cmake ninja-build pkg-config clang-format \
	libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev \
	libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev \
	fonts-dejavu-core xvfb xauth xdotool sqlite3 time libcpp-httplib-dev
# tessel-server (built with the game, so `make test` needs these too): HTTP, Redis's client,
# SHA-256 from OpenSSL, and Redis itself for the tests and `make serve`.
SERVER_PACKAGES := libcpp-httplib-dev libhiredis-dev libssl-dev redis-server python3
# Only `make package` needs these: Debian's package checker and the AppStream validator.
PACKAGE_PACKAGES := lintian appstream
# Only `make fuzz` needs these: clang with libFuzzer and its sanitizer runtimes.
FUZZ_PACKAGES := clang libclang-rt-14-dev libfuzzer-14-dev
# Only the web app needs these: Debian's emscripten, the source packages' tools, a browser.
WEB_PACKAGES := emscripten dpkg-dev tcl nodejs python3-fonttools sox
WEB_TEST_PACKAGES := chromium
WEB_BUILD ?= build-web
WEB_CACHE ?= $(or $(TESSEL_WEB_CACHE),$(HOME)/.cache/tessel-web)
PORT ?= 8080
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

SERVE_DIR ?= $(BUILD)/serve
REDIS_PORT ?= 6390

.PHONY: serve server-test server-bench
.PHONY: web web-deps web-serve web-test web-test-deps web-bench install-npm
.PHONY: all deps fuzz-deps configure build run test sanitize fuzz bench crash-soak soak install package format clean

all: build

# $(call install-missing,PACKAGES): apt-get installs those not installed yet.
define install-missing
	@missing=""; for p in $(1); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing:$$missing"; \
		$(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES) $(SERVER_PACKAGES))

fuzz-deps: deps
	$(call install-missing,$(FUZZ_PACKAGES))

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/tessel $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSEL_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer, each run for
# FUZZ_SECONDS; fails on a crash, a hang or a broken rule (fuzz/run says where the input is).
fuzz: fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSEL_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target tessel_fuzz -j $(JOBS)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	$(BUILD)/tessel_bench --benchmark_counters_tabular=true
	@if command -v Xvfb >/dev/null; then bench/window_idle.sh $(BUILD)/tessel; fi
	@if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then bench/window_drag.sh $(BUILD)/tessel; fi
	@start=$$(date +%s%N); $(BUILD)/tessel --headless --memory-store --frames 1; \
		echo "--frames 1: $$(( ($$(date +%s%N) - start) / 1000000 )) ms wall"
	@bench/budgets.sh $(BUILD)/tessel

# make install PREFIX=/opt/tessel (DESTDIR is honoured too)
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A .deb of the game in $(BUILD), refused when Debian's checker finds an error in it.
package: build
	$(call install-missing,$(PACKAGE_PACKAGES))
	cd $(BUILD) && rm -f tessel_*.deb && cpack -G DEB
	lintian --allow-root --fail-on error $(BUILD)/tessel_*.deb
	appstreamcli validate --no-net $(BUILD)/packaging/com.tessel.game.metainfo.xml

# The demo plays 1,000 games headless; fails on a stuck game or memory that keeps growing.
soak: build
	$(BUILD)/tessel_soak $(SOAK_ARGS)

# The game killed with SIGKILL at random moments of play for CRASH_SECONDS; every next start
# must restore the game as of its last committed move (tests/crash_soak.py).
crash-soak: build
	$(call install-missing,python3)
	python3 tests/crash_soak.py --binary $(BUILD)/tessel --seconds $(CRASH_SECONDS)

# The web app: the same game built with emscripten into $(WEB_BUILD)/site. Its libraries come
# from Debian's source packages, built once into $(WEB_CACHE) and reused.
web-deps: deps
	$(call install-missing,$(WEB_PACKAGES))

web: build web-deps
	JOBS=$(JOBS) tools/web/build-libs.sh $(WEB_CACHE)
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DTESSEL_WEB_PREFIX=$(WEB_CACHE)/prefix -DTESSEL_HOST_ASSETS=$(abspath $(BUILD))/assets >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The site is in $(WEB_BUILD)/site"

web-serve: web
	node tools/web/serve.mjs $(WEB_BUILD)/site $(PORT)

# npm comes with Debian's package of it, or with a nodejs that brings its own.
web-test-deps: web-deps
	$(call install-missing,$(WEB_TEST_PACKAGES))
	@command -v npm >/dev/null || $(MAKE) --no-print-directory install-npm
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error

install-npm:
	$(call install-missing,npm)

# The web app in Debian's Chromium as a phone, touched for real (tests/web/phone.mjs).
web-test: web web-test-deps
	node tests/web/phone.mjs $(WEB_BUILD)/site

# Frame times of a drag and a clear, time to the first playable frame, bytes of a cold load.
web-bench: web web-test-deps
	node tests/web/bench.mjs $(WEB_BUILD)/site

# The leaderboard end to end on loopback (tests/server/server_test.py): runs from the game and
# from the rules, mutated runs, wrong tokens, a load of 2,000 runs from 50 clients, Redis and the
# server SIGKILLed mid-load, a fuzz pass. Starts its own Redis and server, stops both.
server-test: build
	timeout 600 python3 tests/server/server_test.py --build $(BUILD)

# Runs replayed a second on one core, the figure the README's section on scale is built on.
server-bench: build
	taskset -c 0 $(BUILD)/tessel_server_bench --benchmark_counters_tabular=true

# Redis on REDIS_PORT with its files in SERVE_DIR, and the server on 127.0.0.1:PORT with the
# web app when it is built ($(WEB_BUILD)/site); Ctrl-C stops both.
serve: build
	@mkdir -p $(SERVE_DIR)
	@site=""; [ -d $(WEB_BUILD)/site ] && site="--site $(WEB_BUILD)/site"; \
	redis-server --port $(REDIS_PORT) --bind 127.0.0.1 --dir $(abspath $(SERVE_DIR)) \
		--appendonly yes --appendfsync always --save "" --daemonize no \
		--logfile $(abspath $(SERVE_DIR))/redis.log & redis=$$!; \
	trap 'kill $$redis $$server 2>/dev/null; wait' INT TERM EXIT; \
	for i in $$(seq 50); do redis-cli -p $(REDIS_PORT) ping >/dev/null 2>&1 && break; sleep 0.1; done; \
	$(BUILD)/tessel-server --listen 127.0.0.1:$(PORT) --redis 127.0.0.1:$(REDIS_PORT) $$site & server=$$!; \
	wait $$server

format:
	find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
