# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""A real SMB share as the results folder: Samba's smbd, with a
configuration of the test's own, serving a drop box to a Samba user, in a
network namespace of the test's own (its loopback, port 445, no other
server in the way); the share mounted through FUSE by smbnetfs, as this
kernel has no CIFS; the pupil's program run as an unprivileged user. The
server is stopped in the middle of a test and started again, and frozen in
the middle of another: the record is kept on the pupil's computer meanwhile,
the grade screen waits for no server, and the next start delivers the
record, once."""

import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pupils  # noqa: E402

DRIVER = pupils.driver_from_argv()
SHARE = "dropbox"
PASSWORD = "Пароль ученика 8"


def wait_for(condition, what, timeout=20):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


class Samba:
    """smbd and smbnetfs in a network namespace that a process of ours holds."""

    def __init__(self, work):
        self.dir = os.path.join(work.path, "samba")
        for d in ("run", "lock", "state", "cache", "private", "ncalrpc", "client/.smb"):
            os.makedirs(os.path.join(self.dir, d))
        # The drop box: the pupil may create files, not list, read or change them.
        self.share = os.path.join(self.dir, "share")
        os.mkdir(self.share)
        os.chmod(self.share, 0o1733)
        self.mount_point = os.path.join(work.path, "smb")
        os.mkdir(self.mount_point)
        self.config = os.path.join(self.dir, "smb.conf")
        with open(self.config, "w", encoding="utf-8") as f:
            f.write(SERVER_CONFIG.format(dir=self.dir, share=self.share, user=pupils.PUPIL))
        client = os.path.join(self.dir, "client", ".smb")
        with open(os.path.join(client, "smb.conf"), "w", encoding="utf-8") as f:
            f.write("[global]\n  client min protocol = SMB2\n")
        self.client_config = os.path.join(client, "smbnetfs.conf")
        with open(self.client_config, "w", encoding="utf-8") as f:
            # A server that does not answer fails a request in 5 s, not 20.
            f.write('smb_timeout 5000\nauth "127.0.0.1" "%s" "%s"\n' % (pupils.PUPIL, PASSWORD))
        os.chmod(self.client_config, 0o600)  # smbnetfs takes passwords from no other file
        subprocess.run(["pdbedit", "-s", self.config, "-a", "-u", pupils.PUPIL, "-t"],
                       input=("%s\n%s\n" % (PASSWORD, PASSWORD)).encode(), check=True, capture_output=True)
        self.holder = subprocess.Popen(["unshare", "--net", "--", "sleep", "infinity"])
        self.net = "/proc/%d/ns/net" % self.holder.pid
        wait_for(lambda: os.path.exists(self.net) and os.readlink(self.net) != os.readlink("/proc/self/ns/net"),
                 "the network namespace")
        self.inside(["ip", "link", "set", "lo", "up"])
        self.smbd = self.smbnetfs = None

    def inside(self, command, **kw):
        return subprocess.run(["nsenter", "--net=" + self.net, "--"] + command, check=True, capture_output=True, **kw)

    def listening(self):
        return ":445 " in self.inside(["ss", "-Hltn"]).stdout.decode()

    def start(self):
        self.log = open(os.path.join(self.dir, "smbd.log"), "ab")
        # A process group of its own: smbd and the children that serve each
        # connection, stopped together.
        self.smbd = subprocess.Popen(["nsenter", "--net=" + self.net, "--", "smbd", "--foreground",
                                      "--no-process-group", "--debug-stdout", "-s", self.config],
                                     stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)
        wait_for(self.listening, "smbd")

    def stop(self):
        os.killpg(self.smbd.pid, signal.SIGKILL)  # as a server's power goes
        self.smbd.wait(timeout=30)
        self.log.close()
        wait_for(lambda: not self.listening(), "smbd to stop")

    def freeze(self):
        os.killpg(self.smbd.pid, signal.SIGSTOP)

    def thaw(self):
        os.killpg(self.smbd.pid, signal.SIGCONT)

    def mount(self):
        env = dict(os.environ, HOME=os.path.join(self.dir, "client"))
        self.smbnetfs = subprocess.Popen(["nsenter", "--net=" + self.net, "--", "smbnetfs", self.mount_point, "-f",
                                          "-o", "config=%s,allow_other" % self.client_config],
                                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.ismount(self.mount_point), "smbnetfs")
        return os.path.join(self.mount_point, "127.0.0.1", SHARE)

    def close(self):
        if self.smbnetfs:
            subprocess.run(["umount", "-l", self.mount_point], check=False)
            self.smbnetfs.terminate()
            self.smbnetfs.wait(timeout=30)
        if self.smbd and self.smbd.poll() is None:
            self.thaw()
            self.stop()
        self.holder.kill()
        self.holder.wait()


SERVER_CONFIG = """[global]
  server role = standalone server
  interfaces = 127.0.0.1
  bind interfaces only = yes
  disable netbios = yes
  smb ports = 445
  server min protocol = SMB2
  pid directory = {dir}/run
  lock directory = {dir}/lock
  state directory = {dir}/state
  cache directory = {dir}/cache
  private dir = {dir}/private
  ncalrpc dir = {dir}/ncalrpc
  passdb backend = tdbsam:{dir}/private/passdb.tdb
  log file = {dir}/log.%m
  load printers = no
  printcap name = /dev/null
  disable spoolss = yes

[dropbox]
  path = {share}
  valid users = {user}
  read only = no
  create mask = 0640
  # A name not found is not looked for in other cases, which would list
  # the folder: the pupil may not.
  case sensitive = yes
"""


class SmbShare(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.work = pupils.Work(DRIVER)
        self.samba = Samba(self.work)

    def tearDown(self):
        self.samba.close()
        self.work.close()

    def test_drop_box_and_the_server_stopped_mid_lesson(self):
        self.samba.start()
        folder = self.samba.mount()
        first = self.work.pupil("first")
        self.assertEqual(first.take_test(folder, "--name", "Первый Ученик"), "записано в журнал")
        self.assertEqual(list(pupils.records(self.samba.share)[0].values()), ["Первый Ученик"])

        # The server goes away while the second pupil takes the test.
        second = self.work.pupil("second")
        flag = os.path.join(self.work.path, "grade-now")
        process = second.start("--results", folder, "--name", "Второй Ученик", "--before-grade", flag)
        self.samba.stop()
        open(flag, "w").close()
        said = pupils.finish(process)
        self.assertTrue(said.startswith("сохранено на этом компьютере: "), said)
        self.assertEqual(len(second.kept()), 1)
        self.assertEqual(list(pupils.records(self.samba.share)[0].values()), ["Первый Ученик"])

        # Back again: the next start delivers it, once.
        self.samba.start()
        wait_for(lambda: second.next_start(folder) == "kept:", "the kept record delivered", timeout=60)
        self.assertEqual(second.next_start(folder), "kept:")
        whole, other = pupils.records(self.samba.share)
        self.assertEqual(sorted(whole.values()), ["Второй Ученик", "Первый Ученик"])
        self.assertEqual(other, [])

        # A server that hangs (frozen: the connection open, no answer): the
        # grade screen does not wait for it, and says so. The program ends
        # while its write hangs; the next start delivers the record, once,
        # whatever the hung write left in the share.
        third = self.work.pupil("third")
        process = third.start("--results", folder, "--name", "Третий Ученик", "--before-grade", flag + "3")
        self.samba.freeze()
        open(flag + "3", "w").close()
        said = pupils.finish(process)
        self.assertEqual(said, "сохранено на этом компьютере: папка %s не отвечает" % folder)
        self.assertEqual(len(third.kept()), 1)
        self.samba.thaw()
        wait_for(lambda: third.next_start(folder) == "kept:", "the kept record delivered", timeout=60)
        self.assertEqual(third.next_start(folder), "kept:")
        whole, _ = pupils.records(self.samba.share)
        self.assertEqual(sorted(whole.values()), ["Второй Ученик", "Первый Ученик", "Третий Ученик"])


if __name__ == "__main__":
    pupils.require_root("the SMB share tests")
    for tool in ("smbd", "pdbedit", "smbnetfs", "nsenter", "unshare", "ip", "ss"):
        if not shutil.which(tool):
            sys.exit("%s is missing: build.sh's test packages install it" % tool)
    unittest.main(verbosity=2)
