#!/usr/bin/env python3
"""Writes emulator/render/touch/PinyinTable.cpp, the emulator's pinyin dictionary.

The candidate characters of each syllable come from the Mandarin readings of the Unihan database
(Unihan_Readings.txt, shipped bz2-compressed by Debian's unicode-data package under
/usr/share/unicode/). Every reading of the fields kMandarin, kHanyuPinlu, kXHC1983, kTGHZ2013 and
kHanyuPinyin counts, tones dropped and u-umlaut written v (ue in lue, nue and after j, q, x, y).
Only characters that GBK encodes as one double-byte code are kept.

Order within a syllable: the characters of GB2312 that kHanyuPinlu gives a frequency for that
syllable, most frequent first; then the other characters of GB2312 by code; then the rest of GBK
by code. Four syllables keep the exact rows the panel has always offered (FIXED_ROWS).

    python3 scripts/make_pinyin_table.py [--unihan PATH] [--out PATH]
"""
import argparse
import bz2
import collections
import os
import re
import sys
import unicodedata

# Finals per initial in the dictionary's fixed order ("" is the bare initial).
FINALS = [
    ("a", ["", "i", "n", "ng", "o"]),
    ("b", ["a", "ai", "an", "ang", "ao", "ei", "en", "eng", "i", "ian", "iao", "ie", "in", "ing", "o",
           "u"]),
    ("c", ["a", "ai", "an", "ang", "ao", "e", "en", "eng", "ha", "hai", "han", "hang", "hao", "he",
           "hen", "heng", "hi", "hong", "hou", "hu", "huai", "huan", "huang", "hui", "hun", "huo", "i",
           "ong", "ou", "u", "uan", "ui", "un", "uo"]),
    ("d", ["a", "ai", "an", "ang", "ao", "e", "eng", "i", "ian", "iao", "ie", "ing", "iu", "ong", "ou",
           "u", "uan", "ui", "un", "uo"]),
    ("e", ["", "n", "r"]),
    ("f", ["a", "an", "ang", "ei", "en", "eng", "o", "ou", "u"]),
    ("g", ["a", "ai", "an", "ang", "ao", "e", "ei", "en", "eng", "ong", "ou", "u", "ua", "uai", "uan",
           "uang", "ui", "un", "uo"]),
    ("h", ["a", "ai", "an", "ang", "ao", "e", "ei", "en", "eng", "ong", "ou", "u", "ua", "uai", "uan",
           "uang", "ui", "un", "uo"]),
    ("j", ["i", "ia", "ian", "iang", "iao", "ie", "in", "ing", "iong", "iu", "u", "uan", "ue", "un"]),
    ("k", ["a", "ai", "an", "ang", "ao", "e", "en", "eng", "ong", "ou", "u", "ua", "uai", "uan", "uang",
           "ui", "un", "uo"]),
    ("l", ["a", "ai", "an", "ang", "ao", "e", "ei", "eng", "i", "ian", "iang", "iao", "ie", "in", "ing",
           "iu", "ong", "ou", "u", "uan", "ue", "un", "uo", "v"]),
    ("m", ["a", "ai", "an", "ang", "ao", "e", "ei", "en", "eng", "i", "ian", "iao", "ie", "in", "ing",
           "iu", "o", "ou", "u"]),
    ("n", ["a", "ai", "an", "ang", "ao", "e", "ei", "en", "eng", "i", "ian", "iang", "iao", "ie", "in",
           "ing", "iu", "ong", "u", "uan", "ue", "uo", "v"]),
    ("o", ["", "u"]),
    ("p", ["a", "ai", "an", "ang", "ao", "ei", "en", "eng", "i", "ian", "iao", "ie", "in", "ing", "o",
           "ou", "u"]),
    ("q", ["i", "ia", "ian", "iang", "iao", "ie", "in", "ing", "iong", "iu", "u", "uan", "ue", "un"]),
    ("r", ["an", "ang", "ao", "e", "en", "eng", "i", "ong", "ou", "u", "uan", "ui", "un", "uo"]),
    ("s", ["a", "ai", "an", "ang", "ao", "e", "en", "eng", "ha", "hai", "han", "hang", "hao", "he",
           "hen", "heng", "hi", "hou", "hu", "hua", "huai", "huan", "huang", "hui", "hun", "huo", "i",
           "ong", "ou", "u", "uan", "ui", "un", "uo"]),
    ("t", ["a", "ai", "an", "ang", "ao", "e", "eng", "i", "ian", "iao", "ie", "ing", "ong", "ou", "u",
           "uan", "ui", "un", "uo"]),
    ("w", ["a", "ai", "an", "ang", "ei", "en", "eng", "o", "u"]),
    ("x", ["i", "ia", "ian", "iang", "iao", "ie", "in", "ing", "iong", "iu", "u", "uan", "ue", "un"]),
    ("y", ["a", "an", "ang", "ao", "e", "i", "in", "ing", "o", "ong", "ou", "u", "uan", "ue", "un"]),
    ("z", ["a", "ai", "an", "ang", "ao", "e", "ei", "en", "eng", "ha", "hai", "han", "hang", "hao", "he",
           "hen", "heng", "hi", "hong", "hou", "hu", "hua", "huai", "huan", "huang", "hui", "hun", "huo",
           "i", "ong", "ou", "u", "uan", "ui", "un", "uo"]),
]

FIXED_ROWS = {
    "a": "啊阿呵吖嗄腌锕",
    "ang": "昂肮盎仰卬岇昻枊醃醠骯",
    "ran": "染燃然冉髯苒蚺冄卪呥嘫姌媣柟橪熯珃繎肰舑蒅蚦衻袇袡蹨髥",
    "reng": "扔仍",
}

READING_FIELDS = ("kMandarin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013", "kHanyuPinyin")
LIST_BYTES = 2048  # the lookup's caller buffer

DEFAULT_UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"
DEFAULT_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "emulator", "render",
                           "touch", "PinyinTable.cpp")


def read_unihan(path):
    opener = bz2.open if path.endswith(".bz2") else open
    fields = collections.defaultdict(dict)
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            cp, field, value = line.rstrip("\n").split("\t", 2)
            if field in READING_FIELDS:
                fields[field][int(cp[2:], 16)] = value
    return fields


def toneless(reading):
    text = unicodedata.normalize("NFD", reading.strip().lower())
    text = text.replace("u\u0308", "v").replace("u:", "v")  # u-umlaut before the tone marks go
    text = "".join(c for c in text if not unicodedata.combining(c))
    if text.endswith("ve") or text[:1] in ("j", "q", "x", "y"):
        text = text.replace("v", "u")  # lue, nue, and u after j, q, x, y
    return text


def readings_of(fields, cp):
    """Toneless readings with their kHanyuPinlu frequency (0 where the field gives none)."""
    out = collections.Counter()
    for field in READING_FIELDS:
        value = fields[field].get(cp)
        if not value:
            continue
        for token in value.split():
            if ":" in token:  # "page.position:reading,reading"
                token = token.split(":", 1)[1]
            for reading in token.split(","):
                m = re.fullmatch(r"(.*?)\((\d+)\)", reading)
                frequency = 0
                if m:
                    reading, frequency = m.group(1), int(m.group(2))
                out[toneless(reading)] += frequency
    return out


def gbk_code(ch):
    try:
        b = ch.encode("gbk")
    except UnicodeEncodeError:
        return None
    if len(b) != 2 or not (0x81 <= b[0] <= 0xFE) or not (0x40 <= b[1] <= 0xFE) or b[1] == 0x7F:
        return None
    return b


def is_gb2312(code):
    return 0xB0 <= code[0] <= 0xF7 and 0xA1 <= code[1] <= 0xFE


def build(fields):
    syllables = {initial + final for initial, finals in FINALS for final in finals}
    members = collections.defaultdict(list)  # syllable -> [(sort key, code)]
    points = set()
    for f in fields.values():
        points.update(f)
    for cp in sorted(points):
        code = gbk_code(chr(cp))
        if code is None:
            continue
        for syllable, frequency in readings_of(fields, cp).items():
            if syllable not in syllables:
                continue
            group = (0 if frequency > 0 else 1) if is_gb2312(code) else 2
            members[syllable].append(((group, -frequency, code), code))
    table = {}
    for syllable in syllables:
        if syllable in FIXED_ROWS:
            codes = [gbk_code(ch) for ch in FIXED_ROWS[syllable]]
            assert all(codes), syllable
        else:
            codes = [code for _, code in sorted(members[syllable])]
        data = b"".join(codes)
        if not data:
            sys.exit(f"make_pinyin_table: no character reads {syllable}")
        if len(data) >= LIST_BYTES:
            sys.exit(f"make_pinyin_table: {syllable} has {len(data) // 2} characters, more than a list holds")
        table[syllable] = data
    return table


def literal(data, indent):
    lines = []
    for i in range(0, len(data), 32):
        lines.append(indent + '"' + "".join(f"\\x{b:02X}" for b in data[i:i + 32]) + '"')
    return "\n".join(lines)


def write(table, out_path, source_name):
    total = sum(len(v) // 2 for v in table.values())
    distinct = len({v[i:i + 2] for v in table.values() for i in range(0, len(v), 2)})
    parts = [
        "// Generated by scripts/make_pinyin_table.py from " + source_name + "; do not edit by hand.",
        f"// {len(table)} syllables, {total} candidates, {distinct} different characters.",
        '#include "emulator/render/touch/PinyinTable.h"',
        "",
        "namespace {",
        "",
    ]
    for initial, finals in FINALS:
        parts.append(f"constexpr PinyinFinal k_{initial}[] = {{")
        for final in finals:
            data = table[initial + final]
            parts.append(f'    {{"{final:<5}",  // {initial + final}: {len(data) // 2}')
            parts.append(literal(data, "     ") + "},")
        parts.append("};")
        parts.append("")
    parts.append("}  // namespace")
    parts.append("")
    parts.append(f"const PinyinInitial kPinyinInitials[kPinyinInitialCount] = {{")
    for initial, finals in FINALS:
        parts.append(f"    {{'{initial}', k_{initial}, {len(finals)}}},")
    parts.append("};")
    text = "\n".join(parts) + "\n"
    tmp = out_path + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(tmp, out_path)
    print(f"make_pinyin_table: {out_path}: {len(table)} syllables, {total} candidates, {distinct} characters")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--unihan", default=DEFAULT_UNIHAN, help="Unihan_Readings.txt or .txt.bz2")
    p.add_argument("--out", default=DEFAULT_OUT)
    a = p.parse_args()
    if not os.path.exists(a.unihan):
        sys.exit(f"make_pinyin_table: {a.unihan} is missing (Debian package unicode-data)")
    write(build(read_unihan(a.unihan)), os.path.normpath(a.out), "the Unihan readings of unicode-data")


if __name__ == "__main__":
    main()
