# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A real X session for the end-to-end tests: its own Xvfb, optionally a
window manager and the accessibility bus, the built program in it, real mouse
and key events through xdotool, and screenshots of the window's client area.

Where EMTEST_QT_WAYLAND names a folder with the toolkit's Wayland plugin
unpacked in it (tests/e2e/fetch_qt_wayland.py), the session is a Wayland one
instead: weston draws its output into a window at the Xvfb screen's left,
takes the mouse and keys xdotool gives the X server, and the program runs on
Wayland inside it, its window found on the screen by its navy client area.

Debian's /usr/bin/python3 and the standard library only (pyatspi is imported
by the accessibility test itself). Everything started here is stopped again,
whatever happens in the test.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

CAPTION = "электромагнитные явления"
CONVERT = "/usr/bin/convert"
IMPORT = "/usr/bin/import"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PICTURES = os.path.join(REPO, "content", "pictures")

# The layout at 96 dpi, in client-area pixels: (left, top, width, height).
PICTURE_SQUARE = (16, 88, 297, 297)
LEVEL_OPTIONS = [(24 + 96 * i, 32, 89, 25) for i in range(3)]   # Option1..3
ANSWER_OPTIONS = [(336, 128 + y, 57, 41) for y in (40, 120, 200, 264)]  # Option4..7
COMMAND1 = (24, 408, 137, 41)   # "оценка"
COMMAND2 = (168, 408, 137, 41)  # "начать" / "ввод"
COMMAND3 = (96, 408, 137, 41)   # "Ok"
NUMBER_LABELS = [(40 + 72 * i, 480, 73, 25) for i in range(10)]  # Label6..15
ANSWER_TEXTS = [(400, 128 + y, 377, h) for y, h in ((24, 73), (104, 73), (184, 65), (256, 65))]
QUESTION_TEXT = (336, 24, 441, 89)  # Label1
# Where the school keeps results: the frame "ученик" over the answers frame
# (src/window/pupil_fields.h), its two fields and the line under them.
PUPIL_NAME = (336, 184, 441, 41)
PUPIL_FORM = (336, 264, 201, 41)
PUPIL_LINE = (336, 320, 441, 137)

NAVY_BACK = (0x00, 0x00, 0x40)
NEUTRAL = (0xD5, 0xD6, 0xDF)
CORRECT = (0x00, 0x80, 0x00)
WRONG = (0xC0, 0x00, 0x00)
DARK_RED = (0xC0, 0x00, 0x00)
GREEN = (0x00, 0x80, 0x00)
FOCUS_RING = (0xFF, 0xD2, 0x1F)

LEVELS = ("simple", "medium", "hard")
QUESTION_BANK = os.path.join(REPO, "tests", "data", "question_bank.json")


def _bank():
    """The 30 questions as (text, four answers, picture, key letter), in the
    order Simple 1..10, Medium, Hard: the tests' own copy of the bank, not
    the program's source, so a wrong text or key in the program fails them."""
    import json
    with open(QUESTION_BANK, encoding="utf-8") as f:
        copy = json.load(f)
    found = [(q["text"], list(q["answers"]), q["picture"], q["correct"]) for level in LEVELS for q in copy[level]]
    assert len(found) == 30 and all(len(q[1]) == 4 and q[3] in "ABCD" for q in found), QUESTION_BANK
    return found


BANK = _bank()
KEYS = {level: "".join(q[3] for q in BANK[10 * i:10 * i + 10]) for i, level in enumerate(LEVELS)}
QUESTION_PICTURES = {level: [q[2] for q in BANK[10 * i:10 * i + 10]] for i, level in enumerate(LEVELS)}
QUESTIONS = {level: BANK[10 * i:10 * i + 10] for i, level in enumerate(LEVELS)}
LEVEL_PICTURE = {"simple": 2, "medium": 3, "hard": 4}
# The grade picture (Image35..38 for grades 2..5) for a score, per level.
GRADE_BANDS = {
    "simple": [(0, 7, 2), (8, 10, 3)],
    "medium": [(0, 4, 2), (5, 7, 3), (8, 10, 4)],
    "hard": [(0, 3, 2), (4, 6, 3), (7, 8, 4), (9, 10, 5)],
}


def grade(level, score):
    for low, high, g in GRADE_BANDS[level]:
        if low <= score <= high:
            return g
    raise ValueError(score)


# The toolkit's Wayland plugin and its libraries, unpacked from their Debian
# packages: given, the sessions run the program on Wayland.
QT_WAYLAND = os.environ.get("EMTEST_QT_WAYLAND") or None
WAYLAND = QT_WAYLAND is not None
# Wayland: the X screen's width beyond the compositor's output.
OUTSIDE_STRIP = 16
# Qt's own window decoration on Wayland (weston draws none): its colour.
DECORATION = (239, 239, 239)

# The display scale the real-window tests run at where they are not given
# one (EMTEST_SCALE; for a Windows program Wine's own, through LogPixels).
SCALE = float(os.environ.get("EMTEST_SCALE") or 1)


def at(point, scale=SCALE):
    """A layout point (96 dpi pixels) on a screenshot at `scale`."""
    return int(point[0] * scale), int(point[1] * scale)


def centre(rect, scale=1):
    x, y, w, h = rect
    return int((x + w / 2) * scale), int((y + h / 2) * scale)


def wrong_letter(letter):
    return "B" if letter == "A" else "A"


def program_from_argv():
    """The built program: the last command-line argument (the rest is
    unittest's). A Windows program (emtest.exe) runs under Wine, a web page
    (an .html file or an http:// URL) in headless Chromium."""
    if len(sys.argv) < 2 or not (os.access(sys.argv[-1], os.X_OK) or is_windows_program(sys.argv[-1])
                                 or is_web_page(sys.argv[-1])):
        sys.exit("usage: %s [unittest options] PATH/TO/emtest[.exe|.html]|URL" % sys.argv[0])
    if sys.argv[-1].startswith(("http://", "https://")):
        return sys.argv[-1]
    return os.path.abspath(sys.argv[-1])


def is_web_page(program):
    return program.startswith(("http://", "https://")) or \
        (program.lower().endswith(".html") and os.path.isfile(program))


def open_session(program, **options):
    """A Session for the program, or a PageSession (tests/web/page.py) with
    the same interface for a web page."""
    if program and is_web_page(program):
        sys.path.insert(0, os.path.join(REPO, "tests", "web"))
        from page import PageSession
        return PageSession(program, **options)
    return Session(program, **options)


# -- Windows programs under Wine ----------------------------------------------

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver64"


def is_windows_program(path):
    return path.lower().endswith(".exe") and os.path.isfile(path)


def wine_env(prefix, env=None):
    """Wine in `prefix`, quiet, without the Mono and Gecko installers.
    FONTCONFIG_FILE names a configuration that lists no font: the host's
    fonts stay out of the Windows program's reach, so all it can set text in
    is what it registers itself. (Wine passes no QT_* variable on to a
    Windows program.)"""
    env = dict(os.environ if env is None else env, WINEPREFIX=prefix, WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
    no_fonts = os.path.join(prefix, "no-host-fonts.conf")
    if os.path.exists(no_fonts):
        env["FONTCONFIG_FILE"] = no_fonts
    return env


def wine_prefix_from_env():
    prefix = os.environ.get("EMTEST_WINEPREFIX")
    if not prefix or not os.path.isdir(prefix):
        sys.exit("EMTEST_WINEPREFIX must name a Wine prefix made by tests/windows/wine_prefix.py")
    return prefix


def set_wine_scale(prefix, scale):
    """Wine's display scale for the prefix's programs: LogPixels, 96 at 100 %.
    Written only where the prefix holds another value (a start of Wine)."""
    dpi = round(96 * scale)
    try:
        with open(os.path.join(prefix, "user.reg"), encoding="utf-8", errors="replace") as f:
            registry = f.read()
    except OSError:
        registry = ""
    section = registry.partition("[Control Panel\\\\Desktop]")[2].split("\n[", 1)[0]
    if ('"LogPixels"=dword:%08x' % dpi) in section or (dpi == 96 and '"LogPixels"' not in section):
        return
    env = wine_env(prefix)
    env.pop("DISPLAY", None)
    subprocess.run([WINE, "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                    "/d", str(dpi), "/f"], env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=120)
    subprocess.run([WINESERVER, "-w"], env=env, timeout=120)


def stop_wine(prefix):
    """Ends every Windows process of the prefix and waits for its server."""
    env = wine_env(prefix)
    subprocess.run([WINESERVER, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-w"], env=env, timeout=30)


def main():
    """Runs the calling test module inside a session bus of its own, so that
    nothing the program or the accessibility bus starts outlives the test."""
    if os.environ.get("EMTEST_E2E_INNER") != "1":
        env = dict(os.environ, EMTEST_E2E_INNER="1")
        script = os.path.abspath(sys.modules["__main__"].__file__)
        os.execve("/usr/bin/dbus-run-session",
                  ["dbus-run-session", "--", sys.executable, script] + sys.argv[1:], env)
    unittest.main(module="__main__", argv=sys.argv[:-1], verbosity=2)


class Image:
    """An RGB picture held as bytes, row by row."""

    def __init__(self, width, height, data):
        assert len(data) == width * height * 3, (width, height, len(data))
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, rect):
        x, y, w, h = rect
        rows = [self.data[((y + r) * self.width + x) * 3:((y + r) * self.width + x + w) * 3] for r in range(h)]
        return Image(w, h, b"".join(rows))

    def colours(self, rect):
        """Every distinct colour inside `rect`."""
        part = self.crop(rect).data
        return {part[i:i + 3] for i in range(0, len(part), 3)}

    def share(self, rect, colour, tolerance=0):
        """The share of pixels of `rect` within `tolerance` of `colour`."""
        part = self.crop(rect).data
        n = len(part) // 3
        hits = sum(1 for i in range(0, len(part), 3)
                   if all(abs(part[i + c] - colour[c]) <= tolerance for c in range(3)))
        return hits / n

    def difference(self, other):
        """Mean absolute difference per channel, 0..255."""
        assert (self.width, self.height) == (other.width, other.height)
        return sum(abs(a - b) for a, b in zip(self.data, other.data)) / len(self.data)

    def sample(self, step):
        """Every `step`-th pixel of every `step`-th row: enough to tell
        pictures apart at a ninth of the cost."""
        columns = len(range(0, self.width, step))
        out = bytearray()
        for y in range(0, self.height, step):
            row = self.data[y * self.width * 3:(y + 1) * self.width * 3]
            part = bytearray(columns * 3)
            for c in range(3):
                part[c::3] = row[c::3 * step]
            out += part
        return Image(columns, len(out) // (columns * 3), bytes(out))

    def sharpness(self):
        """Mean absolute difference between horizontal neighbours (green
        channel): blurring a picture up from a smaller one lowers it."""
        d, w = self.data, self.width
        total = 0
        for y in range(self.height):
            row = d[y * w * 3:(y + 1) * w * 3]
            total += sum(abs(row[i + 1] - row[i + 4]) for i in range(0, len(row) - 3, 3))
        return total / (self.height * (w - 1))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height) + self.data)
        if path.endswith(".ppm"):
            return
        subprocess.run([CONVERT, path, path], check=True)


def reference_pictures(size=297, numbers=range(1, 40)):
    """The program's pictures (1..39), each squeezed to size × size."""
    numbers = list(numbers)
    paths = [os.path.join(PICTURES, "Image%02d.jpg" % n) for n in numbers]
    # Like the program, let the JPEG decoder scale first (in the DCT domain).
    data = subprocess.run([CONVERT, "-define", "jpeg:size=%dx%d" % (size, size)] + paths + ["-resize", "%dx%d!" % (size, size), "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout
    frame = size * size * 3
    assert len(data) == len(numbers) * frame, len(data)
    return {n: Image(size, size, data[i * frame:(i + 1) * frame]) for i, n in enumerate(numbers)}


_references = {}
SAMPLE_STEP = 3


def references(size=297):
    """The whole set at size × size, sampled for comparison."""
    if size not in _references:
        _references[size] = {n: image.sample(SAMPLE_STEP) for n, image in reference_pictures(size).items()}
    return _references[size]


def stop_processes(processes):
    """Ends each process group, the last started first: politely, then after
    5 s for good; closes the pipes to them."""
    for p in reversed(processes):
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        for stream in (p.stdout, p.stderr):
            if stream:
                stream.close()


class Session:
    """Xvfb, optionally openbox and the accessibility bus, and the program.

    Use as a context manager; `program_env` adds variables to the program's
    environment, `wrap` is a command line put before the program (e.g. strace).
    With no program, only the X server (and what was asked for) is started.
    """

    def __init__(self, program, *, scale=None, window_manager=False, accessibility=False,
                 screen=(1280, 1024), wrap=(), program_env=None, panel=0, wayland=None, keyboard=None):
        self.program = program
        # X keyboard layouts to load before the program starts ("us,ru"):
        # Wine reads the keyboard map once, as it starts, so xdotool can
        # type a letter to it only with a key that map has; one xdotool
        # maps on the fly reaches Wine with the key's old meaning.
        self.keyboard = keyboard
        if scale is None and SCALE != 1:
            scale = SCALE
        self.scale = float(scale) if scale else 1.0
        self.scale_arg = scale
        self.window_manager = window_manager
        self.accessibility = accessibility
        self.screen = screen
        self.panel = panel  # the height the window manager keeps free at the bottom, as for a taskbar
        self.wrap = list(wrap)
        self.program_env = program_env or {}
        self.wine_prefix = wine_prefix_from_env() if program and is_windows_program(program) else None
        self.processes = []  # started here, stopped in reverse order
        self.app = None
        self.window = None
        self.origin = None
        # On Wayland the compositor is the window manager and has a panel of
        # its own: the window manager and panel asked for are left out.
        self.wayland = WAYLAND if wayland is None else wayland
        self.rect = None  # Wayland: the client area on the screen

    # -- starting and stopping ---------------------------------------------

    def __enter__(self):
        try:
            self._start_x()
            if self.keyboard:
                subprocess.run(["setxkbmap", "-layout", self.keyboard], env=self.env, check=True, timeout=20)
            if self.wayland:
                self._start_compositor()
            elif self.window_manager:
                self._start_window_manager()
            elif self.panel:
                self._announce_work_area()
            if self.accessibility:
                self._start_accessibility_bus()
            if self.program:
                self._start_program()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()

    def _spawn(self, argv, **kw):
        p = subprocess.Popen(argv, start_new_session=True, **kw)
        self.processes.append(p)
        return p

    def _start_x(self):
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     "%dx%dx24" % self._x_screen(), "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise RuntimeError("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb exited")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("XAUTHORITY", None)

    def _x_screen(self):
        """The X screen: on Wayland, a strip wider than the compositor's
        output, for the pointer to leave it by (see _point)."""
        if self.wayland:
            return self.screen[0] + OUTSIDE_STRIP, self.screen[1]
        return self.screen

    def _start_compositor(self):
        """weston on its X11 back end, its output the screen asked for."""
        self.runtime_dir = tempfile.TemporaryDirectory(prefix="emtest-wayland-")
        os.chmod(self.runtime_dir.name, 0o700)
        self.socket = "emtest-wayland"
        env = dict(self.env, XDG_RUNTIME_DIR=self.runtime_dir.name)
        self.compositor = self._spawn(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
             "--width=%d" % self.screen[0], "--height=%d" % self.screen[1], "--socket=" + self.socket],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for(lambda: os.path.exists(os.path.join(self.runtime_dir.name, self.socket)) and
                      "Weston" in self._run(["xwininfo", "-root", "-children"]), "the compositor")
        # Its desktop shell draws the panel and background a moment later.
        # The pointer waits on the panel, out of the program's window.
        width = self.screen[0]
        self._point(width // 2, 1)
        self.wait_for(lambda: self.root_screenshot().pixel(width // 2, 0) != (0, 0, 0), "the desktop shell")

    def _start_window_manager(self):
        command = ["openbox", "--sm-disable"]
        if self.panel:
            # Openbox's own configuration with a margin at the bottom: the
            # work area it announces ends above it.
            with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as f:
                config = f.read().replace("<bottom>0</bottom>", "<bottom>%d</bottom>" % self.panel, 1)
            self.config_dir = tempfile.TemporaryDirectory(prefix="emtest-openbox-")
            path = os.path.join(self.config_dir.name, "rc.xml")
            with open(path, "w", encoding="utf-8") as f:
                f.write(config)
            command += ["--config-file", path]
        self._spawn(command, env=self.env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for(lambda: "window id" in self._run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                      "the window manager")

    def _announce_work_area(self):
        """Without a window manager, the work area above the panel is put
        on the root window as a window manager would."""
        width, height = self.screen
        self._run(["xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                   "0, 0, %d, %d" % (width, height - self.panel)])

    def _start_accessibility_bus(self):
        self._spawn(["/usr/libexec/at-spi-bus-launcher"], env=self.env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A bus that appears after the program started is not noticed.
        self.wait_for(lambda: "true" in self._run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
             "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"]), "the accessibility bus")

    def _start_program(self):
        env = dict(self.env)
        if self.wayland:
            # No DISPLAY: nothing may fall back to X.
            del env["DISPLAY"]
            libraries = os.path.join(QT_WAYLAND, "usr", "lib", "x86_64-linux-gnu")
            env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.socket,
                       XDG_RUNTIME_DIR=self.runtime_dir.name, QT_PLUGIN_PATH=os.path.join(libraries, "qt6", "plugins"),
                       LD_LIBRARY_PATH=":".join(filter(None, [libraries, env.get("LD_LIBRARY_PATH")])),
                       WAYLAND_DEBUG="client")
        elif not self.wine_prefix:
            env["QT_QPA_PLATFORM"] = "xcb"
        env.update(self.program_env)
        if self.scale_arg:
            env["QT_SCALE_FACTOR"] = str(self.scale_arg)
        if self.accessibility:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        command = [self.program]
        if self.wine_prefix:
            env = wine_env(self.wine_prefix, env)
            set_wine_scale(self.wine_prefix, self.scale)
            command = [WINE, self.program]
        # On Wayland what the program says to the compositor (WAYLAND_DEBUG)
        # goes to a file: the title and app id are read from it.
        self.log = tempfile.TemporaryFile() if self.wayland else None
        self.app = self._spawn(self.wrap + command, env=env,
                               stdout=subprocess.PIPE, stderr=self.log or subprocess.PIPE)
        # Wine takes 1-3 s to start a program on an idle machine, and many
        # more while the machine builds.
        start_time = 60 if self.wine_prefix else 10
        self.window = self.wait_for(self._find_window, "the window", start_time)
        self.origin = self.client_origin()
        # The scale the program shows its layout at: less than the display's
        # where the window would not fit the screen at that.
        self.scale = self.client_size()[0] / 800
        # Shown and painted: the navy background is at the top-left corner.
        self.wait_for(lambda: self.screenshot().pixel(1, 1) == NAVY_BACK, "the first paint", start_time)

    def _find_window(self):
        if self.app.poll() is not None:
            raise RuntimeError("the program exited with %s: %s" % (self.app.returncode, self.stderr()))
        if self.wayland:
            self.rect = self._find_client_area()
            return self.rect and "wayland"
        out = self._run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % CAPTION])
        ids = out.split()
        return ids[0] if ids else None

    def stderr(self):
        """What the program wrote on standard error so far (after it ended:
        all of it), less what WAYLAND_DEBUG had it say."""
        if self.log:
            self.log.seek(0)
            said = self.log.read().decode(errors="replace")
            return "".join(line for line in said.splitlines(True) if not line.startswith("["))
        return self.app.stderr.read().decode(errors="replace")

    def protocol_requests(self, request):
        """Wayland: the arguments of each `request` (e.g. "set_title") the
        program sent, in order."""
        self.log.seek(0)
        said = self.log.read().decode(errors="replace")
        found = []
        for line in said.splitlines():
            head, sep, rest = line.partition("." + request + "(")
            if sep and "->" in head:
                found.append(rest.rsplit(")", 1)[0].strip('"'))
        return found

    def _find_client_area(self):
        """Wayland: the client area on the screen, from its navy top-left
        corner: the longest run of navy along the top row that starts on the
        decoration, and the navy down its left column. None before the
        first paint."""
        root = self.root_screenshot()
        width, height = self.screen
        navy = bytes(NAVY_BACK)
        for y in range(1, height):
            row = root.data[y * width * 3:(y + 1) * width * 3]
            x = row.find(navy * 8)
            while x >= 0 and x % 3:
                x = row.find(navy * 8, x + 1)
            if x < 0:
                continue
            x //= 3
            if root.pixel(x - 1, y) != DECORATION or root.pixel(x, y - 1) != DECORATION:
                continue
            right = x
            while right + 1 < width and root.pixel(right + 1, y) == NAVY_BACK:
                right += 1
            bottom = y
            while bottom + 1 < height and root.pixel(x, bottom + 1) == NAVY_BACK:
                bottom += 1
            return x, y, right - x + 1, bottom - y + 1
        return None

    def stop(self):
        if self.wine_prefix:
            # The Windows process and Wine's own, while their X server lives.
            stop_wine(self.wine_prefix)
        stop_processes(self.processes)
        self.processes = []

    # -- looking at the window ---------------------------------------------

    def _run(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20).stdout

    def window_info(self):
        """xwininfo's fields for the program's client window."""
        info = {}
        for line in self._run(["xwininfo", "-id", self.window]).splitlines():
            key, sep, value = line.strip().partition(": ")
            if sep:
                info[key] = value.strip()
        return info

    def client_origin(self):
        if self.wayland:
            return self.rect[:2]
        info = self.window_info()
        return int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])

    def caption(self):
        """The window's title, as xwininfo quotes it after the window id (on
        Wayland: as the program last set it)."""
        if self.wayland:
            return self.protocol_requests("set_title")[-1]
        return self.window_info()["xwininfo"].split('"', 1)[1][:-1]

    def frame_extents(self):
        """The window manager's frame round the client window (left, right,
        top, bottom), or None without one. On Wayland the decoration's as
        the screen shows it."""
        if self.wayland:
            return self._decoration()
        out = self._run(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"])
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=")[1].split(","))

    def work_area(self):
        """The screen less what the window manager keeps free: (x, y, width, height).
        On Wayland, below the desktop shell's panel (the dark rows at the
        top: it is textured)."""
        if self.wayland:
            root = self.root_screenshot()
            x = self.screen[0] // 4  # away from the pointer parked on it
            top = 0
            while max(root.pixel(x, top)) < 80:
                top += 1
            return (0, top, self.screen[0], self.screen[1] - top)
        out = self._run(["xprop", "-root", "_NET_WORKAREA"])
        if "=" not in out:
            return (0, 0) + tuple(self.screen)
        return tuple(int(v) for v in out.split("=")[1].split(",")[:4])

    def _decoration(self):
        """Wayland: the decoration round the client area (left, right, top,
        bottom), from the window's whole size as the program last gave it
        to the compositor (its window geometry, decoration included) and
        the client area on the screen. Qt's decoration is as wide at the
        sides as at the bottom; the title bar takes the rest."""
        whole = [int(v) for v in self.protocol_requests("set_window_geometry")[-1].split(",")][2:]
        w, h = self.client_size()
        side = (whole[0] - w) // 2
        return side, whole[0] - w - side, whole[1] - h - side, side

    def client_size(self):
        if self.wayland:
            return self.rect[2:]
        info = self.window_info()
        return int(info["Width"]), int(info["Height"])

    def screenshot(self, whole_window=False):
        """The client area at the layout's size (800 × 539, scaled), or the
        whole client area. Grabbing the client window itself gives the same
        pixels as cropping the root window at its origin, at half the cost."""
        w, h = self.client_size()
        if self.wayland:
            image = self.root_screenshot().crop(self.rect)
        else:
            data = subprocess.run([IMPORT, "-window", self.window, "-depth", "8", "rgb:-"], env=self.env,
                                  capture_output=True, check=True, timeout=20).stdout
            image = Image(w, h, data)
        if whole_window:
            return image
        # (Half pixels round up, as the toolkit rounds.)
        return image.crop((0, 0, min(w, int(800 * self.scale + 0.5)), min(h, int(539 * self.scale + 0.5))))

    def root_screenshot(self):
        data = subprocess.run([IMPORT, "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                              capture_output=True, check=True, timeout=20).stdout
        image = Image(*self._x_screen(), data)
        return image.crop((0, 0) + tuple(self.screen)) if self.wayland else image

    def wait_for(self, condition, what, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + what)
            time.sleep(0.05)

    def wait_for_screen(self, check, what, timeout=10):
        """Screenshots until `check(image)` returns None (no fault), then the
        image; a fault still there at the timeout fails with its text."""
        deadline = time.monotonic() + timeout
        while True:
            image = self.screenshot()
            fault = check(image)
            if fault is None:
                return image
            if time.monotonic() > deadline:
                raise AssertionError("%s: %s" % (what, fault))
            time.sleep(0.05)

    # -- input -------------------------------------------------------------

    def click(self, rect_or_point):
        """A left click at a layout point (96 dpi pixels) or a rectangle's centre."""
        if len(rect_or_point) == 4:
            x, y = centre(rect_or_point, self.scale)
        else:
            x, y = (int(v * self.scale) for v in rect_or_point)
        self._point(self.origin[0] + x, self.origin[1] + y, "click", "1")
        if self.wayland:
            # The compositor draws the pointer into its output, and so into
            # the screenshots: it is parked on the panel.
            self._point(self.screen[0] // 2, 1)

    def _point(self, x, y, *then):
        """Moves the pointer to a point of the screen, then runs `then`'s
        xdotool commands. weston's X11 back end moves its own pointer by the
        difference between the X pointer's positions and takes an absolute
        position only when the pointer enters its window, which it need not
        have seen: the pointer first leaves that window for the strip beside
        it, so that it enters again where it is sent."""
        if self.wayland:
            self._xdotool("mousemove", str(self.screen[0] + OUTSIDE_STRIP // 2), str(y))
        self._xdotool("mousemove", str(x), str(y), *then)

    def park_pointer(self):
        """Wayland: the pointer off weston's output, in the strip beside it,
        so that no cursor the compositor draws is in a screenshot (X
        screenshots never show one)."""
        if self.wayland:
            self._xdotool("mousemove", str(self.screen[0] + OUTSIDE_STRIP // 2), "1")

    def key(self, *keys):
        for k in keys:
            self._xdotool("key", "--clearmodifiers", k)

    def type_text(self, text):
        """Types `text` into the control with the focus, any alphabet."""
        self._xdotool("type", "--clearmodifiers", "--delay", "40", text)

    def _xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def focus_window(self):
        if self.wayland:
            return  # the compositor gives a new window the keyboard
        self._xdotool("windowfocus", "--sync", self.window)

    def relocate(self):
        """Wayland: finds the client area again, after it has changed."""
        if self.wayland:
            self.rect = self._find_client_area() or self.rect

    def _title_bar_button(self, from_right):
        """Wayland: clicks a button of Qt's title bar, `from_right` pixels
        left of the client area's right edge (close 13, maximise 36)."""
        x, y = self.origin
        self._point(x + self.client_size()[0] - from_right, y - 15, "click", "1")
        self._point(self.screen[0] // 2, 1)

    def close_window(self):
        """Closes the window as the pupil would: the window manager's Alt+F4,
        or on Wayland the title bar's close button."""
        if self.wayland:
            self._title_bar_button(13)
        else:
            self.focus_window()
            self.key("alt+F4")

    def maximise_window(self):
        """A double click on the title bar, or on Wayland its maximise button."""
        if self.wayland:
            self._title_bar_button(36)
        else:
            x, y = self.origin
            self._point(x + 400, y - 8, "click", "--repeat", "2", "1")

    def exit_status(self, timeout=10):
        try:
            return self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            return None


# -- what the screen should show --------------------------------------------

def picture_in_view(image, scale=SCALE, candidates=range(1, 40)):
    """The picture of the set nearest to what the picture square shows, and
    the distances to it and to the next nearest: at a scale, to the set at
    the square's size on the screen, as the program decodes them."""
    square = image.crop(tuple(round(v * scale) for v in PICTURE_SQUARE))
    refs = references(square.width)
    square = square.sample(SAMPLE_STEP)
    scored = sorted((square.difference(refs[n]), n) for n in candidates)
    return scored[0][1], scored[0][0], scored[1][0]


def squeeze(image, size):
    data = subprocess.run([CONVERT, "-size", "%dx%d" % (image.width, image.height), "-depth", "8",
                           "rgb:-", "-resize", "%dx%d!" % (size, size), "rgb:-"],
                          input=image.data, capture_output=True, check=True).stdout
    return Image(size, size, data)


def shows_picture(number, scale=SCALE):
    """A screen check: the picture square shows picture `number`."""
    def check(image):
        seen, distance, runner_up = picture_in_view(image, scale)
        # Close to its own picture, and plainly nearer to it than to any other.
        if seen != number or distance > 12 or runner_up < 2 * distance:
            return "picture %d in view (distance %.1f, next %.1f), expected %d" % (
                seen, distance, runner_up, number)
        return None
    return check


# The controls that take the focus, in the focus order, by name.
FOCUSABLE = [("Option%d" % (i + 1), r) for i, r in enumerate(LEVEL_OPTIONS)] + \
    [("Option%d" % (i + 4), r) for i, r in enumerate(ANSWER_OPTIONS)] + \
    [("Command1", COMMAND1), ("Command2", COMMAND2), ("Command3", COMMAND3)]


def near(colour, target, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


def focus_rings(image, scale=SCALE):
    """The controls whose whole outline shows the focus ring."""
    found = []
    for name, (x, y, w, h) in FOCUSABLE:
        # One pixel in from the edge: the ring of an option button is blended
        # at its outermost pixels.
        x0, y0, x1, y1 = (round(v * scale) for v in (x + 1, y + 1, x + w - 2, y + h - 2))
        edge = [(x0, y0), (x1, y0), (x0, y1), (x1, y1), ((x0 + x1) // 2, y0), ((x0 + x1) // 2, y1),
                (x0, (y0 + y1) // 2), (x1, (y0 + y1) // 2)]
        if all(near(image.pixel(px, py), FOCUS_RING, 40) for px, py in edge):
            found.append(name)
    return found


def number_label_colours(image, scale=SCALE):
    """'G', 'R', 'N' or '-' (hidden: navy) for Label6..Label15, read from the
    label's left part (the caption is in its centre)."""
    letters = ""
    names = {CORRECT: "G", WRONG: "R", NEUTRAL: "N", NAVY_BACK: "-"}
    for x, y, w, h in NUMBER_LABELS:
        colour = image.pixel(int((x + 6) * scale), int((y + h / 2) * scale))
        letters += names.get(colour, "?")
    return letters
