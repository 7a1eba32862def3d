# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The program's web page in Debian's Firefox ESR under Xvfb, driven through
WebDriver BiDi with the interface of page.PageSession (and so of
xsession.Session): clicks and keys in the window's own coordinates,
screenshots of the window's area, the page's console and network watched.

Chosen with EMTEST_BROWSER=firefox: page.PageSession then gives this class.

Firefox has no protocol pipe: BiDi is a WebSocket on a loopback port. A
self-contained page is opened from file:// by a browser in a network
namespace of its own that holds nothing but its loopback, brought up there
for the protocol's port alone; a helper inside the namespace passes the
protocol on through a Unix socket, which a namespace does not separate.
"""

import base64
import json
import os
import socket
import subprocess

import websocket  # python3-websocket

import page
from page import ProtocolError, xs

FIREFOX = "/usr/bin/firefox-esr"
PYTHON = page.PYTHON

# Preferences of the test profile: WebGL on Xvfb's software GL (Firefox
# refuses it there otherwise), and nothing of the browser's own that would
# start, ask or fetch anything beside the page.
PREFERENCES = {
    "webgl.force-enabled": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "browser.tabs.warnOnClose": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.healthreport.uploadEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "extensions.update.enabled": False,
    "browser.region.network.url": "",
    "intl.accept_languages": "ru",
    "ui.popup.disable_autohide": False,
}

# xdotool's key names as WebDriver's key values.
KEYS = {
    "Tab": "\ue004", "space": " ", "Return": "\ue006", "KP_Enter": "\ue007", "Escape": "\ue00c",
    "Left": "\ue012", "Up": "\ue013", "Right": "\ue014", "Down": "\ue015", "F4": "\ue034",
    "alt": "\ue00a", "ctrl": "\ue009", "shift": "\ue008",
}

# Inside the browser's network namespace: loopback up (the protocol's port
# is all that listens there), the browser started, and every connection to
# the Unix socket SOCKET passed on to the protocol's port.
NAMESPACE_HELPER = r"""
import fcntl, os, socket, struct, subprocess, sys, threading, time
path, port, command = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
s = socket.socket()
fcntl.ioctl(s, 0x8914, struct.pack("16sH", b"lo", 0x1 | 0x8 | 0x40))  # SIOCSIFFLAGS: up, loopback, running
s.close()
browser = subprocess.Popen(command)
listener = socket.socket(socket.AF_UNIX)
listener.bind(path)
listener.listen(4)
def pump(a, b):
    try:
        while True:
            data = a.recv(1 << 16)
            if not data:
                break
            b.sendall(data)
    except OSError:
        pass
    for x in (a, b):
        try:
            x.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
def serve():
    while True:
        client, _ = listener.accept()
        for _ in range(600):
            try:
                upstream = socket.create_connection(("127.0.0.1", port))
                break
            except OSError:
                time.sleep(0.1)
        else:
            client.close()
            continue
        threading.Thread(target=pump, args=(client, upstream), daemon=True).start()
        threading.Thread(target=pump, args=(upstream, client), daemon=True).start()
threading.Thread(target=serve, daemon=True).start()
sys.exit(browser.wait())
"""


class BiDi(page.Connection):
    """One WebDriver BiDi connection over a WebSocket."""

    def __init__(self, connection, on_event):
        self.connection = connection
        super().__init__(on_event)

    def _messages(self):
        try:
            while True:
                message = json.loads(self.connection.recv())
                if "id" in message and message.get("type") in ("success", "error") or message.get("type") == "event":
                    yield message
        except (websocket.WebSocketException, OSError, ValueError):
            return

    def _write(self, text):
        self.connection.send(text)

    @staticmethod
    def _reply_id(message):
        return message["id"] if message.get("type") in ("success", "error") else None

    @staticmethod
    def _error(reply):
        return f"{reply.get('error')} {reply.get('message', '')}" if reply["type"] == "error" else None

    def send(self, method, params=None, timeout=30):
        return self.request(method, {"method": method, "params": params or {}}, timeout)

    def close(self):
        try:
            self.connection.close()
        except (websocket.WebSocketException, OSError):
            pass
        self.reader.join(5)


class FirefoxSession(page.PageSession):
    """Firefox ESR with the page, on an X server of its own."""

    def _start_browser(self):
        self.x = xs.Session(None, screen=self.screen)
        self.x.__enter__()
        profile = os.path.join(self.temp, "profile")
        os.makedirs(profile)
        preferences = dict(PREFERENCES)
        if not self.webgl:
            preferences.update({"webgl.disabled": True, "webgl.force-enabled": False})
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in preferences.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        # Any MOZ_HEADLESS, even empty, makes Firefox headless: WebGL then
        # has no GL to draw with.
        env = {k: v for k, v in self.x.env.items() if k not in ("MOZ_HEADLESS", "WAYLAND_DISPLAY")}
        env.update(MOZ_CRASHREPORTER_DISABLE="1", GNOME_ACCESSIBILITY="0", LANG="ru_RU.UTF-8")
        if self.offline:
            port = 9222
            address = os.path.join(self.temp, "bidi.sock")
        else:
            with socket.socket() as probe:
                probe.bind(("127.0.0.1", 0))
                port = probe.getsockname()[1]
            address = None
        command = [FIREFOX, "--no-remote", "--profile", profile, "--kiosk",
                   "--remote-debugging-port", str(port), "about:blank"]
        if self.offline:
            command = ["unshare", "--net"] + ([] if os.geteuid() == 0 else ["--map-root-user"]) + \
                ["--", PYTHON, "-c", NAMESPACE_HELPER, address, str(port)] + command
        self.browser = self._spawn(command, env=env, stdout=subprocess.DEVNULL, stderr=self._log("browser.log"))
        url = "ws://127.0.0.1:%d/session" % port
        connection = self.wait_for(lambda: self._connect(url, address), "the browser's protocol port", timeout=60)
        self.bidi = BiDi(connection, self._on_bidi_event)
        self.devtools = self.bidi  # what stop() and the base class look for

    def _connect(self, url, address):
        if self.browser.poll() is not None:
            raise RuntimeError("the browser exited with %s" % self.browser.returncode)
        if address and not os.path.exists(address):
            return None
        raw = None
        try:
            if address:
                raw = socket.socket(socket.AF_UNIX)
                raw.connect(address)
            else:
                raw = socket.create_connection(("127.0.0.1", int(url.split(":")[2].split("/")[0])))
            return websocket.create_connection(url, socket=raw, timeout=None, suppress_origin=True)
        except (OSError, websocket.WebSocketException):
            if raw:
                raw.close()
            return None

    def _check_no_network(self):
        """The browser's network namespace is not ours and holds no
        interface but loopback."""
        # unshare runs the helper in its own process.
        helper = self.browser.pid
        ns = f"/proc/{helper}/ns/net"
        if os.readlink(ns) == os.readlink("/proc/self/ns/net"):
            raise RuntimeError("the browser shares this process's network")
        with open(f"/proc/{helper}/net/dev") as f:
            interfaces = [line.split(":")[0].strip() for line in f.read().splitlines()[2:]]
        if interfaces != ["lo"]:
            raise RuntimeError("the browser's namespace has interfaces %s" % interfaces)

    def _open_page(self):
        self.bidi.send("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})
        if self.offline:
            self._check_no_network()
        self.context = self.bidi.send("browsingContext.getTree", {"maxDepth": 0})["contexts"][0]["context"]
        self.bidi.send("session.subscribe", {"events": [
            "log.entryAdded", "network.beforeRequestSent", "network.responseCompleted", "network.fetchError"]})
        self._size_viewport()
        self.bidi.send("browsingContext.navigate", {"context": self.context, "url": self.url, "wait": "complete"},
                       timeout=60)
        self._after_navigation()

    def _size_viewport(self):
        self.bidi.send("browsingContext.setViewport", {
            "context": self.context, "viewport": {"width": self.screen[0], "height": self.screen[1]}})

    def stop(self):
        if getattr(self, "bidi", None) and not self.bidi.closed:
            try:
                self.bidi.send("browser.close", timeout=5)
            except ProtocolError:
                pass
            self.bidi.close()
        self.bidi = self.devtools = None
        page.PageSession.stop(self)
        if getattr(self, "x", None):
            self.x.stop()
            self.x = None

    # -- the protocol --------------------------------------------------------

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page, through JSON;
        a thrown exception fails."""
        reply = self.bidi.send("script.evaluate", {
            "expression": "(async () => JSON.stringify(await (%s)))()" % expression,
            "target": {"context": self.context}, "awaitPromise": True, "resultOwnership": "none"})
        if reply["type"] == "exception":
            details = reply["exceptionDetails"]
            raise ProtocolError(f"{expression}: {details.get('text')} at line {details.get('lineNumber')}")
        value = reply["result"]
        return json.loads(value["value"]) if value["type"] == "string" else None

    def _on_bidi_event(self, message):
        method, params = message["method"], message.get("params", {})
        if method == "log.entryAdded":
            text = params.get("text") or ""
            self.console.append(f"{params.get('level')} ({params.get('type')}): {text}")
            if params.get("type") == "javascript" and params.get("level") == "error":
                self.errors.append("uncaught exception: " + text)
        elif method == "network.beforeRequestSent":
            url = params["request"]["url"]
            if not url.startswith(self.allowed):
                self.errors.append("a request that leaves the page's origin: " + url)
        elif method == "network.responseCompleted":
            response = params["response"]
            guess = response["url"].endswith("/favicon.ico") and response["url"].count("/") == 3
            if response["status"] >= 400 and not guess:
                self.errors.append("failed load, HTTP %d: %s" % (response["status"], response["url"]))
        elif method == "network.fetchError":
            self.errors.append("failed load: %s (%s)" % (params.get("errorText"), params["request"]["url"]))

    # -- looking at the window ---------------------------------------------

    def capture(self, clip=None):
        params = {"context": self.context}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), type="box")
        png = base64.b64decode(self.bidi.send("browsingContext.captureScreenshot", params)["data"])
        width, height = int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")
        pixels = subprocess.run([xs.CONVERT, "png:-", "-depth", "8", "rgb:-"], input=png,
                                capture_output=True, check=True).stdout
        return xs.Image(width, height, pixels)

    # -- input -------------------------------------------------------------

    def _pointer(self, actions, kind="mouse"):
        self.bidi.send("input.performActions", {"context": self.context, "actions": [
            {"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": actions}]})

    def click(self, rect_or_point):
        self.check()
        point = self._screen_point(rect_or_point)
        self._pointer([dict(point, type="pointerMove", origin="viewport"),
                       {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])

    def key(self, *keys):
        self.check()
        for combination in keys:
            *held, name = combination.split("+")
            values = [KEYS[m.lower()] for m in held] + [KEYS[name]]
            actions = [{"type": "keyDown", "value": v} for v in values] + \
                [{"type": "keyUp", "value": v} for v in reversed(values)]
            self.bidi.send("input.performActions", {"context": self.context, "actions": [
                {"type": "key", "id": "keyboard", "actions": actions}]})
            holder = self.evaluate(page.KEYBOARD_HOLDER)
            if holder:
                self.errors.append(f"after {combination} the keyboard is no longer the window's: {holder} has it")
