# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's web page in Debian's Chromium, headless, driven through the
DevTools protocol with the interface of xsession.Session: clicks and keys in
the window's own coordinates, screenshots of the window's 800 × 539 area.

The site folder's page (its index.html beside emtest.wasm) is served over
HTTP by a server the session starts; a self-contained page is opened from
file:// by a browser inside a network namespace whose loopback is down, so a
page that needed the network could not work. An http:// URL is opened as it
is. The browser talks the protocol over a pipe (--remote-debugging-pipe),
which needs no network either.

Every uncaught exception in the page, every request that leaves the page's
own origin and every failed load fails the test at the next action.
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "e2e"))
import xsession as xs  # noqa: E402

CHROMIUM = "/usr/bin/chromium"
PYTHON = "/usr/bin/python3"
WINDOW = (800, 539)


def needs_server(path):
    """A page that loads its program from files beside it is served; a
    single self-contained file is opened from disk."""
    folder = os.path.dirname(path)
    return any(name.endswith(".wasm") for name in os.listdir(folder))


# The canvas's box on the screen. The page tells the program another one
# (src/web/fit.js): the box at the window's unscaled size.
BOX = "Element.prototype.getBoundingClientRect.call(document.querySelector('canvas'))"

# Whether the canvas is what a click at its middle meets.
UNCOVERED = """(() => {
    const c = document.querySelector('canvas'), r = %s;""" % BOX + """
    return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === c;
})()"""


# Where the keyboard is when it is not with the program's window (its
# canvas, or an element the page keeps over it), or null.
KEYBOARD_HOLDER = """(() => {
    const c = document.querySelector('canvas'), e = document.activeElement;
    if (e === c || (e && e !== document.body && c.parentElement.contains(e)))
        return null;
    return e ? e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') : 'nothing';
})()"""


class ProtocolError(RuntimeError):
    pass


class Connection:
    """Requests numbered by id and their replies, over a browser's protocol
    connection read by a thread of its own. A protocol gives its framing
    (_messages, _write), which messages are replies (_reply_id) and the
    error a reply carries (_error)."""

    def __init__(self, on_event):
        self.on_event = on_event
        self.next_id = 0
        self.replies = {}
        self.lock = threading.Condition()
        self.closed = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for message in self._messages():
            number = self._reply_id(message)
            if number is not None:
                with self.lock:
                    self.replies[number] = message
                    self.lock.notify_all()
            else:
                self.on_event(message)
        with self.lock:
            self.closed = True
            self.lock.notify_all()

    def request(self, method, message, timeout):
        """Sends `message` (method and parameters) with a new id and
        returns the reply's result."""
        with self.lock:
            self.next_id += 1
            number = self.next_id
        self._write(json.dumps(dict(message, id=number)))
        deadline = time.monotonic() + timeout
        with self.lock:
            while number not in self.replies:
                if self.closed:
                    raise ProtocolError(f"the browser closed the connection during {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ProtocolError(f"no answer to {method} in {timeout} s")
                self.lock.wait(left)
            reply = self.replies.pop(number)
        error = self._error(reply)
        if error is not None:
            raise ProtocolError(f"{method}: {error}")
        return reply["result"]


class DevTools(Connection):
    """One DevTools protocol connection over the browser's pipe: JSON
    messages ended by a NUL byte."""

    def __init__(self, to_browser, from_browser, on_event):
        self.to_browser = to_browser
        self.from_browser = from_browser
        super().__init__(on_event)

    def _messages(self):
        buffer = b""
        while True:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                return
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            for raw in messages:
                yield json.loads(raw)

    def _write(self, text):
        os.write(self.to_browser, text.encode() + b"\0")

    @staticmethod
    def _reply_id(message):
        return message.get("id")

    @staticmethod
    def _error(reply):
        if "error" not in reply:
            return None
        return f"{reply['error'].get('message')} {reply['error'].get('data', '')}"

    def send(self, method, params=None, session=None, timeout=30):
        message = {"method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        return self.request(method, message, timeout)


# xdotool's key names as the browser's key events: (key, code, key code, text).
KEYS = {
    "Tab": ("Tab", "Tab", 9, ""),
    "space": (" ", "Space", 32, " "),
    "Return": ("Enter", "Enter", 13, "\r"),
    "KP_Enter": ("Enter", "NumpadEnter", 13, "\r"),
    "Escape": ("Escape", "Escape", 27, ""),
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "F4": ("F4", "F4", 115, ""),
}
# Modifier name: (bit in the protocol's modifiers, key, code, key code).
MODIFIERS = {
    "alt": (1, "Alt", "AltLeft", 18),
    "ctrl": (2, "Control", "ControlLeft", 17),
    "shift": (8, "Shift", "ShiftLeft", 16),
}


class PageSession:
    """Chromium with the page, and the server that serves it where needed.

    Takes Session's arguments; `window_manager` and `accessibility` have no
    meaning for a page (the browser's accessibility tree is always there) and
    `screen` is the browser window's size: by default as high as the
    window, which the page then shows at its own size, pixel for pixel.
    `webgl=False` starts the browser
    without WebGL. `wait_for_window=False` returns once the page has loaded,
    without waiting for the program's first frame. `frame`: the CSS selector
    of a same-origin frame of the page that holds the program's page (as a
    learning platform opens it); clicks and screenshots then go to the
    window in that frame. `flags`: more of Chromium's command-line flags
    (e.g. host-resolver rules that give a host name to the machine).
    `trusted_ca`: the PEM file of a certificate authority the browser
    trusts, as a school's computers would trust the school's own.
    """

    wine_prefix = None
    window = None

    def __new__(cls, *args, **kw):
        # EMTEST_BROWSER=firefox: the same session in Firefox ESR (firefox.py).
        if cls is PageSession and os.environ.get("EMTEST_BROWSER") == "firefox":
            from firefox import FirefoxSession
            cls = FirefoxSession
        return super().__new__(cls)

    def __init__(self, program, *, scale=None, window_manager=False, accessibility=False,
                 screen=(1280, WINDOW[1]), wrap=(), program_env=None, webgl=True, wait_for_window=True,
                 frame=None, flags=(), trusted_ca=None):
        if scale or wrap or program_env:
            raise ValueError("a page takes no scale, wrapper or environment")
        self.program = program
        self.scale = 1.0
        self.screen = screen
        self.webgl = webgl
        self.wait_for_window = wait_for_window
        self.frame = frame
        self.flags = list(flags)
        self.trusted_ca = trusted_ca
        self.processes = []
        self.logs = []
        self.temp = None
        self.devtools = None
        self.session = None
        self.url = None
        self.allowed = ()
        self.offline = False
        self.device = {"deviceScaleFactor": 1, "mobile": False}
        self.console = []     # "type: text" of every console message and browser log entry
        self.errors = []      # what fails the test: exceptions, foreign requests, failed loads
        self.requests = []    # the URL of every request the page made

    # -- starting and stopping ---------------------------------------------

    def __enter__(self):
        try:
            self.temp = tempfile.mkdtemp(prefix="emtest-page-")
            self._choose_url()
            self._start_browser()
            self._open_page()
        except BaseException:
            self._tell_what_happened()
            self.stop()
            raise
        return self

    def __exit__(self, kind, value, trace):
        try:
            if kind is None:
                self.check()
            else:
                self._tell_what_happened()
        finally:
            self.stop()

    def _tell_what_happened(self):
        """The page's console and the browser's own messages, on standard
        error, for a test that failed."""
        sys.stderr.write("page console:\n  " + "\n  ".join(self.console[-40:]) + "\n")
        if self.temp and os.path.exists(os.path.join(self.temp, "browser.log")):
            with open(os.path.join(self.temp, "browser.log"), errors="replace") as f:
                lines = f.read().splitlines()
            sys.stderr.write("browser:\n  " + "\n  ".join(lines[-20:]) + "\n")

    def _spawn(self, argv, **kw):
        p = subprocess.Popen(argv, start_new_session=True, **kw)
        self.processes.append(p)
        return p

    def _log(self, name):
        f = open(os.path.join(self.temp, name), "w")
        self.logs.append(f)
        return f

    def _choose_url(self):
        if self.program.startswith(("http://", "https://")):
            self.url = self.program
            origin = "/".join(self.url.split("/")[:3]) + "/"
            self.allowed = (origin, "data:", "blob:")
        elif needs_server(self.program):
            folder, name = os.path.split(os.path.abspath(self.program))
            server = self._spawn([PYTHON, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                  "--directory", folder, "0"],
                                 stdout=subprocess.PIPE, stderr=self._log("server.log"))
            # "Serving HTTP on 127.0.0.1 port N (http://127.0.0.1:N/) ..."
            line = server.stdout.readline().decode()
            if " port " not in line:
                raise RuntimeError("the web server did not start: " + line)
            port = int(line.split(" port ")[1].split()[0])
            origin = f"http://127.0.0.1:{port}/"
            self.url = origin + name
            self.allowed = (origin, "data:", "blob:")
        else:
            self.url = "file://" + os.path.abspath(self.program)
            self.allowed = ("file:", "data:", "blob:")
            self.offline = True

    def _start_browser(self):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        flags = ["--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + os.path.join(self.temp, "profile"),
                 "--window-size=%d,%d" % self.screen, "--force-device-scale-factor=1",
                 "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-extensions",
                 "--hide-scrollbars", "--enable-logging=stderr", "--mute-audio", "--lang=ru"]
        if self.webgl:
            flags += ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]
        else:
            flags += ["--disable-webgl", "--disable-3d-apis"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags += self.flags
        # The pipe is the browser's descriptors 3 (commands in) and 4 (out).
        command = ["/bin/sh", "-c", 'exec "$0" "$@" 3<&%d 4>&%d' % (to_browser_r, from_browser_w),
                   CHROMIUM] + flags + ["about:blank"]
        if self.offline:
            command = ["unshare", "--net"] + ([] if os.geteuid() == 0 else ["--map-root-user"]) + ["--"] + command
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        if self.trusted_ca:
            env["HOME"] = self._trusting_home()
        self.browser = self._spawn(command, pass_fds=(to_browser_r, from_browser_w), env=env,
                                   stdout=subprocess.DEVNULL,
                                   stderr=self._log("browser.log"))
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._pipe = (to_browser_w, from_browser_r)
        self.devtools = DevTools(to_browser_w, from_browser_r, self._on_event)

    def _trusting_home(self):
        """A home folder for the browser whose certificate store (the NSS
        database Chromium reads on Linux, ~/.pki/nssdb) trusts `trusted_ca`
        to name web servers."""
        home = os.path.join(self.temp, "home")
        database = os.path.join(home, ".pki", "nssdb")
        os.makedirs(database)
        subprocess.run(["certutil", "-N", "--empty-password", "-d", "sql:" + database], check=True)
        subprocess.run(["certutil", "-A", "-n", "test authority", "-t", "C,,", "-i", self.trusted_ca,
                        "-d", "sql:" + database], check=True)
        return home

    def _check_no_network(self):
        """The browser's network namespace is not ours, holds no interface
        but loopback, and reaches nothing even there: loopback is down."""
        ns = f"/proc/{self.browser.pid}/ns/net"
        if os.readlink(ns) == os.readlink("/proc/self/ns/net"):
            raise RuntimeError("the browser shares this process's network")
        with open(f"/proc/{self.browser.pid}/net/dev") as f:
            interfaces = [line.split(":")[0].strip() for line in f.read().splitlines()[2:]]
        if interfaces != ["lo"]:
            raise RuntimeError("the browser's namespace has interfaces %s" % interfaces)
        probe = "import socket\ntry: socket.create_connection(('127.0.0.1', 9), 5)\nexcept OSError as e: print(e.errno)"
        errno = subprocess.run(["nsenter", "--net=" + ns, PYTHON, "-c", probe], capture_output=True,
                               text=True, check=True).stdout.strip()
        if errno != "101":  # ENETUNREACH, not "connection refused" from a loopback that is up
            raise RuntimeError("loopback in the browser's namespace answers: errno %s" % errno)

    def _open_page(self):
        targets = self.devtools.send("Target.getTargets")["targetInfos"]
        if self.offline:
            # The browser answers: it runs, in the namespace it was given.
            self._check_no_network()
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.devtools.send("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True})["sessionId"]
        for domain in ("Runtime", "Log", "Network", "Page", "DOM"):
            self.send(domain + ".enable")
        self._size_viewport()
        self.send("Page.navigate", {"url": self.url})
        self._after_navigation()

    def _after_navigation(self):
        self.wait_for(lambda: self.evaluate("document.readyState") == "complete", "the page to load", timeout=60)
        if self.wait_for_window:
            # Shown, with nothing over it (what the page shows while loading),
            # and painted: the navy background at the window's corner.
            self.wait_for(lambda: self._canvas_rect() and self.in_window(UNCOVERED), "the program's window", timeout=60)
            self.wait_for_screen(lambda i: None if i.pixel(1, 1) == xs.NAVY_BACK else "not painted yet",
                                 "the first paint", timeout=60)

    def _size_viewport(self):
        """The viewport at `screen`, as a browser window of that size with
        no toolbars would have it."""
        self.send("Emulation.setDeviceMetricsOverride", dict(self.device, **{
            "width": self.screen[0], "height": self.screen[1],
            "screenWidth": self.screen[0], "screenHeight": self.screen[1]}))

    def emulate(self, width, height, ratio=1, mobile=False, touch=False):
        """The page on another device: a viewport of width × height CSS
        pixels at `ratio` device pixels each; a phone's or tablet's browser
        where `mobile`; a touch screen where `touch`. Returns the window's
        box once the page has fitted the window to it."""
        self.screen = (width, height)
        self.device = {"deviceScaleFactor": ratio, "mobile": mobile,
                       "screenOrientation": {"type": "landscapePrimary" if width >= height else "portraitPrimary",
                                             "angle": 0 if width >= height else 90}}
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})
        self._size_viewport()
        self.wait_for(lambda: self.evaluate("[innerWidth, innerHeight]") == [width, height], "the new viewport")
        return self.wait_for(self._fitted, "the window fitted to %d × %d" % (width, height))

    def _fitted(self):
        """The window's box once the canvas holds as many pixels as it
        covers on the screen."""
        ratio = self.device["deviceScaleFactor"]
        canvas = self.evaluate("(() => { const c = document.querySelector('canvas'), r = %s;"
                               " return [r.right, r.bottom, r.width, r.height, c.width, c.height]; })()" % BOX)
        right, bottom, width, height, pixels_across, pixels_down = canvas
        if right > self.screen[0] + 0.01 or bottom > self.screen[1] + 0.01:
            return None
        # As wide or as high as the screen (less the page's line below the
        # window on a narrow one).
        if self.screen[0] - width > 1 and self.screen[1] - height > 1 and self.screen[0] >= 640:
            return None
        # The canvas holds a pixel for each of the screen's, or the
        # window's own pixels where they are more.
        if abs(max(width * ratio, WINDOW[0]) - pixels_across) > 1 or abs(max(height * ratio, WINDOW[1]) - pixels_down) > 1:
            return None
        return self._window_rect()

    def stop(self):
        if self.devtools and not self.devtools.closed:
            try:
                self.devtools.send("Browser.close", timeout=5)
            except ProtocolError:
                pass
        xs.stop_processes(self.processes)
        self.processes = []
        for f in self.logs:
            f.close()
        self.logs = []
        if self.devtools:
            self.devtools.reader.join(5)
            for fd in self._pipe:
                os.close(fd)
            self.devtools = None
        if self.temp:
            shutil.rmtree(self.temp, ignore_errors=True)
            self.temp = None

    # -- the protocol --------------------------------------------------------

    def send(self, method, params=None, timeout=30):
        return self.devtools.send(method, params, self.session, timeout)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page; a thrown
        exception fails."""
        reply = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in reply:
            raise ProtocolError(f"{expression}: {describe_exception(reply['exceptionDetails'])}")
        return reply["result"].get("value")

    def in_window(self, expression):
        """The value of `expression` with `document` the program's page: the
        top page, or the page in the frame `frame` names (null until that
        frame has a document)."""
        if not self.frame:
            return self.evaluate(expression)
        return self.evaluate("(() => { const f = document.querySelector(%s), d = f && f.contentDocument;"
                             " return d ? ((document) => %s)(d) : null; })()" % (json.dumps(self.frame), expression))

    def _on_event(self, message):
        method, params = message["method"], message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", a.get("type")))) for a in params["args"])
            self.console.append(f"{params['type']}: {text}")
        elif method == "Log.entryAdded":
            entry = params["entry"]
            self.console.append(f"{entry['level']} ({entry['source']}): {entry['text']}")
        elif method == "Runtime.exceptionThrown":
            self.errors.append("uncaught exception: " + describe_exception(params["exceptionDetails"]))
        elif method == "Network.requestWillBeSent":
            url = params["request"]["url"]
            self.requests.append(url)
            if not url.startswith(self.allowed):
                self.errors.append("a request that leaves the page's origin: " + url)
        elif method == "Network.responseReceived":
            response = params["response"]
            # A page that names no icon gets the browser's guess at one.
            guess = response["url"].endswith("/favicon.ico") and response["url"].count("/") == 3
            if response["status"] >= 400 and not guess:
                self.errors.append("failed load, HTTP %d: %s" % (response["status"], response["url"]))
        elif method == "Network.loadingFailed":
            self.errors.append("failed load: %s (%s)" % (params.get("errorText"), params.get("type")))
        elif method in ("Inspector.targetCrashed", "Inspector.detached"):
            self.errors.append("the page's renderer is gone: " + params.get("reason", "crashed"))

    def check(self):
        """Fails with everything that went wrong in the page so far."""
        if self.errors:
            raise AssertionError("the page: " + "; ".join(self.errors) +
                                 "\nconsole:\n  " + "\n  ".join(self.console[-20:]))

    # -- looking at the window ---------------------------------------------

    def _canvas_rect(self):
        """The program's canvas on the screen, (left, top, width, height) in
        CSS pixels, once it is laid out."""
        rect = self.in_window("""(() => {
            const c = document.querySelector('canvas');
            if (!c || !c.checkVisibility()) return null;
            const r = %s;
            return [r.left, r.top, r.width, r.height];
        })()""" % BOX)
        if rect and self.frame:
            # The frame's content box in the top page.
            left, top = self.evaluate("(() => { const f = document.querySelector(%s), r = f.getBoundingClientRect();"
                                      " return [r.left + f.clientLeft, r.top + f.clientTop]; })()" % json.dumps(self.frame))
            rect = [rect[0] + left, rect[1] + top] + rect[2:]
        return tuple(rect) if rect and rect[2] > 0 and rect[3] > 0 else None

    def _window_rect(self):
        rect = self._canvas_rect()
        if not rect:
            raise AssertionError("the program's window is not in the page")
        return rect

    @property
    def window_scale(self):
        """Pixels of the screenshots per pixel of the window's layout."""
        return self._window_rect()[2] * self.device["deviceScaleFactor"] / WINDOW[0]

    @property
    def origin(self):
        rect = self._window_rect()
        # Where the canvas's pixels lie: the browser draws a canvas placed
        # at a half pixel (centred with an odd size) on the next whole one.
        return tuple(int(v + 0.5) for v in rect[:2])

    def caption(self):
        return self.evaluate("document.title")

    def capture(self, clip=None):
        params = {"format": "png", "optimizeForSpeed": True}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        png = base64.b64decode(self.send("Page.captureScreenshot", params)["data"])
        # The size from the PNG header, the pixels through ImageMagick.
        width, height = int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")
        pixels = subprocess.run([xs.CONVERT, "png:-", "-depth", "8", "rgb:-"], input=png,
                                capture_output=True, check=True).stdout
        return xs.Image(width, height, pixels)

    def screenshot(self, whole_window=False):
        """The window (the whole canvas), in the screen's device pixels:
        800 × 539 where the page shows it at its own size on a screen of one
        device pixel per CSS pixel."""
        self.check()
        # To the device pixel: the page places the window on whole ones.
        ratio = self.device["deviceScaleFactor"]
        return self.capture(tuple(round(v * ratio) / ratio for v in self._window_rect()))

    def root_screenshot(self):
        """The browser's whole viewport."""
        self.check()
        return self.capture()

    def wait_for(self, condition, what, timeout=10):
        # What goes wrong in the page meanwhile fails at once.
        return xs.Session.wait_for(self, lambda: self.check() or condition(), what, timeout)

    wait_for_screen = xs.Session.wait_for_screen

    # -- input -------------------------------------------------------------

    def click(self, rect_or_point):
        """A left click at a point of the window or a rectangle's centre."""
        self.check()
        point = self._screen_point(rect_or_point)
        self.send("Input.dispatchMouseEvent", dict(point, type="mouseMoved"))
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", dict(point, type=kind, button="left", buttons=1, clickCount=1))

    def _screen_point(self, rect_or_point):
        """A point of the window's layout, or a rectangle's centre, on the
        screen: from the canvas's own place, which may lie between pixels."""
        x, y = xs.centre(rect_or_point) if len(rect_or_point) == 4 else rect_or_point
        left, top, width = self._window_rect()[:3]
        scale = width / WINDOW[0]
        return {"x": left + x * scale, "y": top + y * scale}

    def tap(self, rect_or_point):
        """A finger's tap where click() clicks (on a page emulating a touch
        screen)."""
        self.check()
        point = self._screen_point(rect_or_point)
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, *keys):
        """Keys by xdotool's names, with modifiers as in "shift+Tab"."""
        self.check()
        for combination in keys:
            *held, name = combination.split("+")
            bits = 0
            for m in held:
                bit, key, code, number = MODIFIERS[m.lower()]
                bits |= bit
                self._key_event("rawKeyDown", key, code, number, "", bits)
            key, code, number, text = KEYS[name]
            self._key_event("keyDown" if text else "rawKeyDown", key, code, number, text, bits,
                            location=3 if code.startswith("Numpad") else 0)
            self._key_event("keyUp", key, code, number, "", bits)
            for m in reversed(held):
                bit, key, code, number = MODIFIERS[m.lower()]
                bits &= ~bit
                self._key_event("keyUp", key, code, number, "", bits)
            # On the desktop the window keeps the keyboard whatever the key;
            # a page that lets the browser take it loses every key after.
            holder = self.in_window(KEYBOARD_HOLDER)
            if holder:
                self.errors.append(f"after {combination} the keyboard is no longer the window's: {holder} has it")

    def _key_event(self, kind, key, code, number, text, modifiers, location=0):
        params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": number,
                  "nativeVirtualKeyCode": number, "modifiers": modifiers, "location": location}
        if text:
            params.update(text=text, unmodifiedText=text)
        self.send("Input.dispatchKeyEvent", params)

    def focus_window(self):
        """The keyboard focus on the program's canvas, as a click into the
        page gives it."""
        self.in_window("document.querySelector('canvas').focus()")

    def exit_status(self, timeout=10):
        return None  # a page does not exit


def describe_exception(details):
    exception = details.get("exception", {})
    return "%s at %s:%s: %s" % (details.get("text"), details.get("url", ""), details.get("lineNumber"),
                                exception.get("description", exception.get("value", "")))
