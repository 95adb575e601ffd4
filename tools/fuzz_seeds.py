#!/usr/bin/env python3
"""Seeds for the content fuzzer, made from a content folder.

Each seed is a bundle (see tests/fuzz/ContentFuzz.h) of one sound, one template with the
templates it extends, or one scene, together with the art and sounds it names. PNGs larger than
16 KB (the menus' gun pictures) are replaced by a small one, so that seeds stay small enough to
mutate quickly.

usage: tools/fuzz_seeds.py CONTENT_DIR OUT_DIR
"""
import pathlib
import re
import struct
import sys
import zlib

ART = re.compile(rb"art/[A-Za-z0-9_/.-]+\.(?:svg|png)")
CLIP = re.compile(rb"clip:\s*([A-Za-z0-9_]+)")
EXTENDS = re.compile(rb"^extends:\s*([A-Za-z0-9_]+)", re.M)
NAME = re.compile(rb"^template:\s*([A-Za-z0-9_]+)", re.M)


def small_png():
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    rows = b"".join(b"\x00" + b"\x80\x40\x20\xff" * 4 for _ in range(4))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def bundle(content, files):
    out = b""
    for rel in sorted(set(files)):
        path = content / rel
        if path.is_file():
            data = path.read_bytes()
            if rel.endswith(".png") and len(data) > 16384:
                data = small_png()
            out += b"@@ " + rel.encode() + b"\n" + data + b"\n"
    return out


def main():
    content, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    templates = {}
    for t in (content / "templates").rglob("*.yaml"):
        m = NAME.search(t.read_bytes())
        if m:
            templates.setdefault(m.group(1), t.relative_to(content).as_posix())

    def with_uses(rel):
        files, todo = [], [rel]
        while todo:
            f = todo.pop()
            if f in files:
                continue
            files.append(f)
            text = (content / f).read_bytes()
            files += [a.decode() for a in ART.findall(text)]
            files += ["sounds/%s.yaml" % c.decode() for c in CLIP.findall(text)]
            for parent in EXTENDS.findall(text):
                if parent in templates:
                    todo.append(templates[parent])
        return files

    seeds = 0
    for kind in ("sounds", "templates", "scenes"):
        for f in sorted((content / kind).rglob("*.yaml")):
            rel = f.relative_to(content).as_posix()
            data = bundle(content, with_uses(rel))
            name = rel.replace("/", "_")
            (out / name).write_bytes(data)
            seeds += 1
    print("%d seeds in %s" % (seeds, out))


if __name__ == "__main__":
    main()
