# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the built emtest.exe back, as Windows would: a 64-bit GUI program
that imports only DLLs every Windows 10 has, hardened (ASLR at high-entropy
addresses, DEP, no section both writable and executable), whose file icon is
the window icon, whose version record carries the project's version, and
whose manifest asks for no elevation.

usage: check_program_file.py PROGRAM.exe ICON.ico VERSION NAME
"""

import struct
import sys
from xml.etree import ElementTree

import pefile

# DLLs that ship with every Windows 10 and later. Anything else (the MinGW
# runtime, the toolkit's own DLLs) would have to travel with the program.
# winspool.drv is the print spooler's client library in System32, there
# whether the spooler runs or not: the journal's printing lists printers
# through it.
SYSTEM_DLLS = {
    "advapi32.dll", "comdlg32.dll", "d2d1.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll", "dwrite.dll",
    "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "mpr.dll", "msvcrt.dll", "netapi32.dll",
    "ole32.dll", "oleaut32.dll", "setupapi.dll", "shcore.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll", "wtsapi32.dll",
    "authz.dll", "comctl32.dll", "cfgmgr32.dll", "ntdll.dll", "bcrypt.dll", "secur32.dll",
    "winspool.drv",
}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def fail(message):
    sys.exit("FAIL: " + message)


def check_header(pe):
    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]:
        fail("machine is 0x%x, not x86-64" % pe.FILE_HEADER.Machine)
    if pe.OPTIONAL_HEADER.Subsystem != pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"]:
        fail("subsystem %d: not a GUI program (a console would open)" % pe.OPTIONAL_HEADER.Subsystem)
    flags = pe.OPTIONAL_HEADER.DllCharacteristics
    for name in ("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE", "IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA",
                 "IMAGE_DLLCHARACTERISTICS_NX_COMPAT"):
        if not flags & pefile.DLL_CHARACTERISTICS[name]:
            fail("%s is not set (DllCharacteristics 0x%x)" % (name, flags))
    # ASLR moves the program only if it can be relocated.
    if pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_RELOCS_STRIPPED"]:
        fail("relocations stripped: ASLR cannot move the program")
    relocs = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    if relocs.Size == 0:
        fail("no base relocations: ASLR cannot move the program")
    write, execute = (pefile.SECTION_CHARACTERISTICS[n] for n in ("IMAGE_SCN_MEM_WRITE", "IMAGE_SCN_MEM_EXECUTE"))
    for section in pe.sections:
        if section.Characteristics & write and section.Characteristics & execute:
            fail("section %s is writable and executable" % section.Name.rstrip(b"\0").decode())
    print("header: x86-64 GUI, DllCharacteristics 0x%x, %d sections, none writable and executable"
          % (flags, len(pe.sections)))


def check_imports(pe):
    dlls = sorted({entry.dll.decode().lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])})
    if not dlls:
        fail("no imports read")
    foreign = [d for d in dlls if d not in SYSTEM_DLLS and not d.startswith("api-ms-win-")]
    if foreign:
        fail("imports DLLs that Windows does not ship: %s" % foreign)
    print("imports:", " ".join(dlls))


def resources(pe):
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        fail("no resources: no file icon, version record or manifest")
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for lang in name.directory.entries:
                data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                found.setdefault(kind.id, []).append((name.id, data))
    return found


def check_icon(found, ico_path):
    with open(ico_path, "rb") as f:
        ico = f.read()
    _, _, count = struct.unpack_from("<HHH", ico, 0)
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append(ico[offset:offset + size])
    groups = sorted(found.get(RT_GROUP_ICON, []))
    if not groups:
        fail("no icon group: Explorer would show a blank file icon")
    # Explorer shows the group with the lowest id as the file's icon.
    group_id, group = groups[0]
    _, _, n = struct.unpack_from("<HHH", group, 0)
    icon_ids = [struct.unpack_from("<H", group, 6 + 14 * i + 12)[0] for i in range(n)]
    by_id = dict(found.get(RT_ICON, []))
    shown = [by_id.get(i) for i in icon_ids]
    if shown != images:
        fail("the file icon (group %d) is not the window icon's %d image(s)" % (group_id, len(images)))
    print("file icon: group %d holds the window icon (%d image, %d bytes)"
          % (group_id, len(images), sum(map(len, images))))


def check_version(pe, version, name):
    numbers = tuple(int(n) for n in version.split("."))
    fixed = pe.VS_FIXEDFILEINFO[0]
    for what, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        got = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        if got != numbers:
            fail("%s version is %s, expected %s" % (what, got, numbers))
    strings = {}
    for info in pe.FileInfo[0]:
        for table in getattr(info, "StringTable", []):
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    expected = {"FileVersion": version, "ProductVersion": version, "ProductName": name,
                "FileDescription": name, "OriginalFilename": "emtest.exe"}
    for key, value in expected.items():
        if strings.get(key) != value:
            fail("version record: %s reads %r, expected %r" % (key, strings.get(key), value))
    print("version record: %s, %s" % (version, strings))


def check_manifest(found):
    """Started with the rights of its user, as a program written for Windows
    10: no elevation prompt, no virtualised files, no compatibility shims."""
    manifests = dict(found.get(RT_MANIFEST, []))
    if 1 not in manifests:
        fail("no manifest with id 1: Windows would start the program as a legacy one")
    root = ElementTree.fromstring(manifests[1])
    levels = [e.get("level") for e in root.iter() if e.tag.endswith("}requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        fail("requested execution level %s, expected asInvoker" % levels)
    systems = [e.get("Id").lower() for e in root.iter() if e.tag.endswith("}supportedOS")]
    if WINDOWS_10 not in systems:
        fail("the manifest does not name Windows 10 as supported: %s" % systems)
    print("manifest: asInvoker, written for Windows 10 and 11")


def main():
    program, ico, version, name = sys.argv[1:5]
    pe = pefile.PE(program)
    check_header(pe)
    check_imports(pe)
    found = resources(pe)
    check_icon(found, ico)
    check_manifest(found)
    check_version(pe, version, name)


if __name__ == "__main__":
    main()
