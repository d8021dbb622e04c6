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
	fonts-dejavu-core xvfb xauth xdotool sqlite3
# Only `make package` needs these: Debian's package checker and the AppStream validator.
PACKAGE_PACKAGES := lintian appstream
# Only `make fuzz` needs these: clang with libFuzzer and its sanitizer runtimes.
FUZZ_PACKAGES := clang libclang-rt-14-dev libfuzzer-14-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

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
	$(call install-missing,$(PACKAGES))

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

format:
	find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
