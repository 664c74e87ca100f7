"""Reads every SubRip output of the conversions with python3-srt, which must find the cues
that were written: as many, with the same times and texts. Then weighs these verdicts and the
WebVTT validator's against the table of known exceptions, and reports.

    python3 oordeel.py CONVERSIONS.jsonl WEBVTT_VERDICTS.tsv EXCEPTIONS.tsv
"""
import fnmatch
import json
import sys
from datetime import timedelta

import srt


def srt_oordeel(conversie):
    with open(conversie["uitvoer"], encoding="utf-8-sig", newline="") as f:
        tekst = f.read()
    try:
        gelezen = list(srt.parse(tekst))
    except srt.SRTParseError as fout:
        return str(fout).splitlines()[0]
    geschreven = conversie["cues"]
    if len(gelezen) != len(geschreven):
        return "read %d cues of the %d written" % (len(gelezen), len(geschreven))
    ms = timedelta(milliseconds=1)
    for i, (sub, (st, et, regels)) in enumerate(zip(gelezen, geschreven), 1):
        if (sub.start // ms, sub.end // ms) != (st, et):
            return "cue %d read as %d-%d ms, written %d-%d" % (
                i, sub.start // ms, sub.end // ms, st, et)
        if sub.content != regels:
            return "cue %d read as %r, written %r" % (i, sub.content, regels)
    return None


def lees_uitzonderingen(pad):
    rijen = []
    with open(pad, encoding="utf-8") as f:
        for regel in f:
            regel = regel.rstrip("\n")
            if not regel or regel.startswith("#"):
                continue
            naam, doel, reden = regel.split("\t")
            rijen.append({"naam": naam, "doel": doel, "reden": reden, "gebruikt": False})
    return rijen


def main():
    conversies_pad, vtt_pad, uitzonderingen_pad = sys.argv[1:4]
    conversies = [json.loads(r) for r in open(conversies_pad, encoding="utf-8") if r.strip()]
    oordelen = []  # (name, direction, fault or None)
    with open(vtt_pad, encoding="utf-8") as f:
        for regel in f:
            naam, doel, uitslag, melding = regel.rstrip("\n").split("\t")
            oordelen.append((naam, doel, None if uitslag == "ok" else melding))
    mislukt = []
    for c in conversies:
        if "fout" in c:
            mislukt.append(c)
        elif c["doel"] == "srt":
            oordelen.append((c["naam"], "srt", srt_oordeel(c)))

    uitzonderingen = lees_uitzonderingen(uitzonderingen_pad)
    fouten = []
    verklaard = 0
    for naam, doel, fout in oordelen:
        if fout is None:
            continue
        rij = next((u for u in uitzonderingen if fnmatch.fnmatchcase(naam, u["naam"])
                    and u["doel"] in (doel, "*")), None)
        if rij:
            rij["gebruikt"] = True
            verklaard += 1
        else:
            fouten.append("%s -> %s: %s" % (naam, doel, fout))
    for u in uitzonderingen:
        if not u["gebruikt"]:
            fouten.append("%s -> %s is listed as an exception (%s) but every output passes: "
                          "take it out of the table" % (u["naam"], u["doel"], u["reden"]))

    invoer = len({c["naam"] for c in conversies})
    print("%d inputs converted both ways: %d WebVTT and %d SubRip outputs read back, "
          "%d with a listed exception; %d conversions refused by the converter"
          % (invoer, sum(1 for o in oordelen if o[1] == "vtt"),
             sum(1 for o in oordelen if o[1] == "srt"), verklaard, len(mislukt)))
    for c in mislukt:
        print("  refused: %s -> %s: line %d: %s" % (c["naam"], c["doel"], c["regel"], c["fout"]))
    if fouten:
        print("%d faults:" % len(fouten))
        for f in fouten:
            print("  " + f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
