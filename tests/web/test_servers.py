# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""The README's settings for the school's server, on Debian's web servers:
nginx (with its Brotli module) and apache2, each started by the test on
loopback ports with a configuration of its own around the blocks the README
marks, taken from the README itself, so that the two cannot drift apart.

Headers: every file of the site, asked for over HTTP and HTTPS with Brotli,
gzip, neither, and as Chromium asks, comes with its type, the precompressed
file for the encoding asked for where the site has one, a year's
`immutable` or `no-cache`, `nosniff`, and bytes that decode to the file's
own; on nginx, on Apache from the site's <Directory> and on Apache from its
.htaccess.

Nginx, Apache: in Chromium, over plain HTTP under a host name that is not the
machine's own (school.lan), the page works through a whole test, registers
no service worker, cannot be installed and logs no error, and is sent gzip;
over HTTPS under that name, with a certificate from a test authority the
browser trusts, the visits of test_app.py: installable, the whole site kept
by the end of the first test, a test at another level with the server
stopped, and a rebuilt site taken at the next visit with only its new files
fetched.

usage: test_servers.py [unittest options] Headers|NginxInBrowser|ApacheInBrowser SITE_DIR
"""

import gzip
import hashlib
import http.client
import json
import os
import re
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
import test_app  # noqa: E402
from page import xs  # noqa: E402

sys.path.insert(0, os.path.join(xs.REPO, "tests", "e2e"))
import test_window  # noqa: E402

SITE = os.path.abspath(sys.argv[-1])
README = os.path.join(xs.REPO, "README.md")
HOST = "school.lan"
RULES = "--host-resolver-rules=MAP %s 127.0.0.1" % HOST
FOLDER = "/emtest/"
NGINX_BROTLI = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so"
# Debian's apache2 enables these on installation; the README asks for
# headers and rewrite, and HTTPS for ssl (with the session cache it needs).
APACHE_MODULES = ("access_compat alias auth_basic authn_core authn_file authz_core authz_host authz_user autoindex "
                  "deflate dir env filter mime mpm_event negotiation reqtimeout setenvif status "
                  "headers rewrite socache_shmcb ssl").split()

# The test's own oracle: the types a browser takes for each kind of file.
TYPES = {".html": {"text/html"}, ".js": {"text/javascript", "application/javascript"},
         ".wasm": {"application/wasm"}, ".json": {"application/json"},
         ".webmanifest": {"application/manifest+json"}, ".jpg": {"image/jpeg"}, ".png": {"image/png"}}
# Accept-Encoding as asked, and what it takes in order of preference. The
# last two are Chromium's own over HTTPS and over plain HTTP.
ENCODINGS = {"br": ("br",), "gzip": ("gzip",), "identity": (),
             "gzip, deflate, br, zstd": ("br", "gzip"), "gzip, deflate": ("gzip",)}
SIBLING = {"br": ".br", "gzip": ".gz"}


def readme_block(name):
    """The fenced block after the README's mark for `name`."""
    with open(README, encoding="utf-8") as f:
        text = f.read()
    match = re.search(re.escape("<!-- server settings: %s -->" % name) + r"\s*```[a-z]*\n(.*?)\n```", text, re.S)
    if not match:
        raise AssertionError("README.md has no block marked 'server settings: %s'" % name)
    return match[1]


def substitute(text, pattern, replacement):
    """`text` with the one match of `pattern` replaced: a README block whose
    address, port or file the test puts its own in for."""
    result, count = re.subn(pattern, lambda m: replacement, text)
    if count != 1:
        raise AssertionError("%r is in the README's block %d times, not once:\n%s" % (pattern, count, text))
    return result


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Authority:
    """A certificate authority of the test's own, and a certificate it gave
    the school's server, for HOST."""

    def __init__(self, folder):
        os.makedirs(folder)
        self.ca, ca_key = os.path.join(folder, "ca.pem"), os.path.join(folder, "ca.key")
        self.certificate, self.key = os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")
        request, extensions = os.path.join(folder, "server.csr"), os.path.join(folder, "server.ext")

        def openssl(*argv):
            subprocess.run(("openssl",) + argv, check=True, capture_output=True)
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_key, "-out", self.ca, "-days", "2",
                "-subj", "/CN=emtest test authority", "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", self.key, "-out", request, "-subj", "/CN=" + HOST)
        with open(extensions, "w") as f:
            f.write("subjectAltName=DNS:%s\nextendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n" % HOST)
        openssl("x509", "-req", "-in", request, "-CA", self.ca, "-CAkey", ca_key, "-CAcreateserial",
                "-out", self.certificate, "-days", "2", "-extfile", extensions)
        for name in os.listdir(folder):
            os.chmod(os.path.join(folder, name), 0o644)


def readable(folder):
    """The folder and what is in it readable by the server's workers, which
    run as www-data when the test runs as root."""
    for place, _, _ in os.walk(folder):
        os.chmod(place, 0o755)


class WebServer:
    """One of Debian's web servers with the README's settings for a copy of
    the site at FOLDER under its own root, over HTTP and HTTPS on loopback
    ports; the interface of test_app.Server."""

    name = None

    def __init__(self, temp, authority):
        self.home = os.path.join(temp, self.name)
        self.root = os.path.join(self.home, "www")
        self.folder = os.path.join(self.root, FOLDER.strip("/"))
        shutil.copytree(SITE, self.folder)
        self.http_port, self.https_port = free_port(), free_port()
        self.url = "http://127.0.0.1:%d%s" % (self.http_port, FOLDER)
        self.authority = authority
        self.access_log = os.path.join(self.home, "access.log")
        self.error_log = os.path.join(self.home, "error.log")
        self.process = None
        self.seen = 0
        self.configure()
        readable(temp)

    def start(self):
        readable(self.home)  # a site made again has new folders
        with open(os.path.join(self.home, "output.log"), "a") as output:
            self.process = subprocess.Popen(self.command(), env=self.environment(), stdout=output,
                                            stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + 30
        while True:
            try:
                for port in (self.http_port, self.https_port):
                    socket.create_connection(("127.0.0.1", port), 1).close()
                return
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.stop()
                    raise AssertionError("%s did not start:\n%s" % (self.name, self.logs()))
                time.sleep(0.1)

    def stop(self):
        if self.process:
            xs.stop_processes([self.process])
            self.process = None

    def logs(self):
        text = ""
        for name in ("output.log", "error.log"):
            path = os.path.join(self.home, name)
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    text += f.read()[-3000:]
        return text

    def requests(self):
        return test_app.new_requests(self, self.access_log, FOLDER)

    def environment(self):
        return dict(os.environ)

    def write(self, name, text):
        with open(os.path.join(self.home, name), "w") as f:
            f.write(text)
        return os.path.join(self.home, name)


class Nginx(WebServer):
    name = "nginx"

    def configure(self):
        if not os.path.exists(NGINX_BROTLI):
            raise AssertionError("no %s: install libnginx-mod-http-brotli-static" % NGINX_BROTLI)
        https = readme_block("nginx https")
        https = substitute(https, r"\blisten\s+443\b", "listen 127.0.0.1:%d" % self.https_port)
        https = substitute(https, r"\bssl_certificate\s+[^;]+;", "ssl_certificate %s;" % self.authority.certificate)
        https = substitute(https, r"\bssl_certificate_key\s+[^;]+;", "ssl_certificate_key %s;" % self.authority.key)
        temp_paths = "".join("    %s_temp_path %s;\n" % (kind, os.path.join(self.home, kind))
                             for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        self.config = self.write("nginx.conf", (
            ("user www-data;\n" if os.geteuid() == 0 else "") +
            "worker_processes 2;\n"
            "pid %(home)s/nginx.pid;\n"
            "error_log %(error)s;\n"
            "load_module %(brotli)s;\n"
            "events { worker_connections 768; }\n"
            "http {\n"
            "    # As Debian's nginx.conf has them.\n"
            "    sendfile on;\n"
            "    tcp_nopush on;\n"
            "    types_hash_max_size 2048;\n"
            "    include /etc/nginx/mime.types;\n"
            "    default_type application/octet-stream;\n"
            "    gzip on;\n"
            "    log_format requests '\"$request\" $status';\n"
            "    access_log %(access)s requests;\n"
            "%(temp_paths)s"
            "    # As Debian's default site has it, with the README's blocks.\n"
            "    server {\n"
            "        listen 127.0.0.1:%(port)d;\n"
            "%(https)s\n"
            "        root %(root)s;\n"
            "        index index.html index.htm index.nginx-debian.html;\n"
            "        server_name _;\n"
            "        location / {\n"
            "            try_files $uri $uri/ =404;\n"
            "        }\n"
            "%(block)s\n"
            "    }\n"
            "}\n") % {"home": self.home, "error": self.error_log, "brotli": NGINX_BROTLI, "access": self.access_log,
                      "temp_paths": temp_paths, "port": self.http_port, "https": https, "root": self.root,
                      "block": readme_block("nginx")})

    def command(self):
        return ["nginx", "-c", self.config, "-p", self.home + "/", "-e", self.error_log, "-g", "daemon off;"]


class Apache(WebServer):
    name = "apache"
    htaccess = False

    def configure(self):
        block = readme_block("apache")
        https = readme_block("apache https")
        https = substitute(https, r"<VirtualHost\s+\*:443>", "<VirtualHost 127.0.0.1:%d>" % self.https_port)
        https = substitute(https, r"\bDocumentRoot\s+\S+", "DocumentRoot " + self.root)
        https = substitute(https, r"\bSSLCertificateFile\s+\S+", "SSLCertificateFile " + self.authority.certificate)
        https = substitute(https, r"\bSSLCertificateKeyFile\s+\S+", "SSLCertificateKeyFile " + self.authority.key)
        modules = ""
        for module in APACHE_MODULES:
            for kind in ("load", "conf"):
                path = "/etc/apache2/mods-available/%s.%s" % (module, kind)
                if os.path.exists(path):
                    modules += "Include %s\n" % path
        if self.htaccess:
            with open(os.path.join(self.folder, ".htaccess"), "w") as f:
                f.write(block + "\n")
            directory = "    AllowOverride FileInfo\n"
        else:
            directory = block + "\n"
        run_as = "User ${APACHE_RUN_USER}\nGroup ${APACHE_RUN_GROUP}\n" if os.geteuid() == 0 else ""
        self.config = self.write("apache2.conf", (
            "# As Debian's apache2.conf has it.\n"
            "ServerRoot /etc/apache2\n"
            "ServerName localhost\n"
            "DefaultRuntimeDir ${APACHE_RUN_DIR}\n"
            "PidFile ${APACHE_PID_FILE}\n"
            "%(run_as)s"
            "ErrorLog %(error)s\n"
            "LogLevel warn\n"
            "%(modules)s"
            "LogFormat \"\\\"%%r\\\" %%>s\" requests\n"
            "CustomLog %(access)s requests\n"
            "<Directory />\n"
            "    Options FollowSymLinks\n"
            "    AllowOverride None\n"
            "    Require all denied\n"
            "</Directory>\n"
            "AccessFileName .htaccess\n"
            "<FilesMatch \"^\\.ht\">\n"
            "    Require all denied\n"
            "</FilesMatch>\n"
            "Listen 127.0.0.1:%(port)d\n"
            "Listen 127.0.0.1:%(https_port)d\n"
            "DocumentRoot %(root)s\n"
            "<Directory %(root)s>\n"
            "    Require all granted\n"
            "</Directory>\n"
            "<Directory %(folder)s>\n"
            "%(directory)s"
            "</Directory>\n"
            "%(https)s\n") % {"run_as": run_as, "error": self.error_log, "modules": modules,
                              "access": self.access_log, "port": self.http_port, "https_port": self.https_port,
                              "root": self.root, "folder": self.folder, "directory": directory, "https": https})

    def environment(self):
        run = os.path.join(self.home, "run")
        os.makedirs(run, exist_ok=True)
        return dict(os.environ, APACHE_RUN_DIR=run, APACHE_PID_FILE=os.path.join(run, "apache2.pid"),
                    APACHE_LOCK_DIR=run, APACHE_LOG_DIR=self.home, APACHE_RUN_USER="www-data",
                    APACHE_RUN_GROUP="www-data")

    def command(self):
        return ["apache2", "-f", self.config, "-DFOREGROUND"]


class ApacheHtaccess(Apache):
    name = "apache-htaccess"
    htaccess = True


def read(path):
    with open(path, "rb") as f:
        return f.read()


def get(server, scheme, path, accept):
    """The response to GET FOLDER/path with `accept` as Accept-Encoding:
    (status, headers with lower-case names, body as sent)."""
    port = server.https_port if scheme == "https" else server.http_port
    connection = http.client.HTTPConnection(HOST, port, timeout=30)
    sock = socket.create_connection(("127.0.0.1", port), 30)
    if scheme == "https":
        sock = ssl.create_default_context(cafile=server.authority.ca).wrap_socket(sock, server_hostname=HOST)
    connection.sock = sock
    try:
        connection.request("GET", FOLDER + path, headers={"Accept-Encoding": accept})
        response = connection.getresponse()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
    finally:
        connection.close()


class Headers(unittest.TestCase):
    decoded = {}

    def decode(self, body, encoding):
        if encoding == "gzip":
            return gzip.decompress(body)
        if encoding == "br":
            key = hashlib.sha256(body).digest()
            if key not in self.decoded:
                self.decoded[key] = subprocess.run(["brotli", "-d", "-c"], input=body, capture_output=True,
                                                   check=True).stdout
            return self.decoded[key]
        return body

    def problems_with(self, server, scheme, path, accept):
        """What is wrong with the response for one file, as lines."""
        local = os.path.join(server.folder, path or "index.html")
        original = read(local)
        expected = next((e for e in ENCODINGS[accept] if os.path.exists(local + SIBLING[e])), None)
        status, headers, body = get(server, scheme, path, accept)
        where = "%s %s://…%s%s (Accept-Encoding: %s)" % (server.name, scheme, FOLDER, path, accept)
        if status != 200:
            return ["%s: HTTP %d" % (where, status)]
        problems = []
        encoding = headers.get("content-encoding")
        if encoding != expected:
            problems.append("Content-Encoding %s, not %s" % (encoding, expected))
        elif body != read(local + SIBLING[expected] if expected else local):
            problems.append("not the site's %s file as it is" % (SIBLING[expected] if expected else "own"))
        else:
            try:
                if self.decode(body, encoding) != original:
                    problems.append("decodes to other bytes than the file's")
            except (OSError, EOFError, subprocess.CalledProcessError) as e:
                problems.append("does not decode: %s" % e)
        kind = headers.get("content-type", "").split(";")[0].strip()
        if kind not in TYPES[os.path.splitext(local)[1]]:
            problems.append("Content-Type %r" % headers.get("content-type"))
        caching = {t.strip() for t in headers.get("cache-control", "").split(",")}
        if test_app.NAMED.search(path):
            if not {"public", "max-age=31536000", "immutable"} <= caching:
                problems.append("Cache-Control %r for a content-named file" % headers.get("cache-control"))
        elif caching != {"no-cache"}:
            problems.append("Cache-Control %r, not no-cache" % headers.get("cache-control"))
        if headers.get("x-content-type-options") != "nosniff":
            problems.append("X-Content-Type-Options %r" % headers.get("x-content-type-options"))
        if os.path.exists(local + ".gz") and "accept-encoding" not in headers.get("vary", "").lower():
            problems.append("Vary %r" % headers.get("vary"))
        if "content-language" in headers:
            problems.append("Content-Language %r" % headers["content-language"])
        return ["%s: %s" % (where, p) for p in problems]

    def test_every_file_with_its_type_encoding_lifetime_and_bytes(self):
        temp = tempfile.mkdtemp(prefix="emtest-servers-")
        servers = []
        try:
            authority = Authority(os.path.join(temp, "authority"))
            paths = [""] + test_app.listed(SITE)
            for kind in (Nginx, Apache, ApacheHtaccess):
                server = kind(temp, authority)
                servers.append(server)
                server.start()
                problems = []
                for scheme in ("http", "https"):
                    for path in paths:
                        for accept in ENCODINGS:
                            problems += self.problems_with(server, scheme, path, accept)
                if problems:
                    self.fail("%d problems:\n%s" % (len(problems), "\n".join(problems[:40])))
                server.stop()
        finally:
            for server in servers:
                server.stop()
            shutil.rmtree(temp, ignore_errors=True)


class InBrowser:
    """A whole test through the server over plain HTTP under a school's host
    name, then test_app's visits over HTTPS."""

    server = None

    def test_plain_http_and_https(self):
        temp = tempfile.mkdtemp(prefix="emtest-servers-")
        server = None
        try:
            authority = Authority(os.path.join(temp, "authority"))
            server = self.server(temp, authority)
            server.start()
            self.plain_http(server)
            server.stop()
            server.requests()  # those over plain HTTP
            test_app.first_test_offline_and_update(self, server, "https://%s:%d%s" % (HOST, server.https_port, FOLDER),
                                                   os.path.join(os.path.dirname(SITE), "src"), temp,
                                                   flags=[RULES], trusted_ca=authority.ca)
        finally:
            if server:
                server.stop()
            shutil.rmtree(temp, ignore_errors=True)

    def plain_http(self, server):
        url = "http://%s:%d%s" % (HOST, server.http_port, FOLDER)
        with page.PageSession(url, flags=[RULES]) as s:
            self.assertEqual(s.evaluate("[window.isSecureContext, 'serviceWorker' in navigator]"), [False, False])
            errors = s.send("Page.getInstallabilityErrors")["installabilityErrors"]
            self.assertIn("not-from-secure-origin", [e["errorId"] for e in errors])
            # gzip, not Brotli: the program as sent is its .gz.
            wasm = next(p for p in test_app.listed(SITE) if p.endswith(".wasm"))
            sent = s.evaluate("performance.getEntriesByName(%s)[0].encodedBodySize" % json.dumps(url + wasm))
            self.assertEqual(sent, os.path.getsize(os.path.join(server.folder, wasm + ".gz")))
            test_window.WholeTests().take_test(s, "medium", xs.KEYS["medium"][:6] + "----")
            said = [line for line in s.console if line.startswith("error") or "emtest:" in line]
            self.assertEqual(said, [])


class NginxInBrowser(InBrowser, unittest.TestCase):
    server = Nginx


class ApacheInBrowser(InBrowser, unittest.TestCase):
    server = Apache


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:-1], verbosity=2)
