#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the emtest project
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the web page into a SCORM package, which a learning platform takes
as a file upload and opens in a frame with its run-time beside it.

    make_scorm.py SITE_DIR ZIP 1.2|2004 VERSION TITLE

ZIP holds imsmanifest.xml at its root and every file of SITE_DIR but the
precompressed siblings (.gz, .br), which a platform serves nothing from. The
manifest has one organisation with one item, whose resource is the page: a
SCO launched at index.html, listing every file. The zip is the same for the
same files: entries sorted, fixed times and modes.
"""
import os
import sys
import zipfile
from xml.sax.saxutils import escape, quoteattr

LAUNCH = "index.html"
LEFT_OUT = (".gz", ".br")

# Namespaces and the schema's name and version as each edition writes them.
EDITIONS = {
    "1.2": {
        "namespaces": {
            "": "http://www.imsproject.org/xsd/imscp_rootv1p1p2",
            "adlcp": "http://www.adlnet.org/xsd/adlcp_rootv1p2",
        },
        "schemaversion": "1.2",
        "scorm_type": "adlcp:scormtype",
    },
    "2004": {
        "namespaces": {
            "": "http://www.imsglobal.org/xsd/imscp_v1p1",
            "adlcp": "http://www.adlnet.org/xsd/adlcp_v1p3",
        },
        "schemaversion": "2004 4th Edition",
        "scorm_type": "adlcp:scormType",
    },
}


def site_files(site_dir):
    """The site's files as paths with forward slashes, sorted."""
    found = []
    for folder, _, names in os.walk(site_dir):
        for name in names:
            if not name.endswith(LEFT_OUT):
                found.append(os.path.relpath(os.path.join(folder, name), site_dir).replace(os.sep, "/"))
    return sorted(found)


def manifest(edition, version, title, files):
    e = EDITIONS[edition]
    namespaces = " ".join(
        "xmlns%s=%s" % (":" + prefix if prefix else "", quoteattr(uri)) for prefix, uri in e["namespaces"].items())
    identifier = "emtest-" + version.replace(".", "-")
    listed = "\n".join("      <file href=%s/>" % quoteattr(f) for f in files)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="{identifier}" version="{escape(version)}" {namespaces}>
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>{e["schemaversion"]}</schemaversion>
  </metadata>
  <organizations default="emtest">
    <organization identifier="emtest">
      <title>{escape(title)}</title>
      <item identifier="test" identifierref="page">
        <title>{escape(title)}</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="page" type="webcontent" {e["scorm_type"]}="sco" href="{LAUNCH}">
{listed}
    </resource>
  </resources>
</manifest>
"""


def write_zip(path, entries):
    """`entries`: (name, bytes) in order. The same entries make the same
    file: DOS time 1980-01-01, mode 0644."""
    temporary = path + ".part"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o100644 << 16
            info.create_system = 3
            z.writestr(info, data, compresslevel=9)
    os.replace(temporary, path)


def main():
    if len(sys.argv) != 6 or sys.argv[3] not in EDITIONS:
        sys.exit("usage: make_scorm.py SITE_DIR ZIP 1.2|2004 VERSION TITLE")
    site_dir, zip_path, edition, version, title = sys.argv[1:6]
    files = site_files(site_dir)
    if LAUNCH not in files:
        sys.exit(f"make_scorm.py: {site_dir} has no {LAUNCH}")
    entries = [("imsmanifest.xml", manifest(edition, version, title, files).encode("utf-8"))]
    for name in files:
        with open(os.path.join(site_dir, name), "rb") as f:
            entries.append((name, f.read()))
    write_zip(zip_path, entries)


if __name__ == "__main__":
    main()
