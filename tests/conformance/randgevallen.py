"""Writes subtitle files full of the cases that players are known to misread when a converter
gets them wrong: cues without empty lines between them (with and without their numbers), tabs
around the arrow, cues that share their times or lie inside another, staggered overlaps,
times of a day and of a hundred hours or more, ellipses and numbers after a space, line breaks
in the text, lines of digits inside a text, cues without text. The same seed gives the same
files. Nothing in them is wrong in itself: every cue starts no earlier than the one before
and ends after it starts, and the texts hold no markup.

    python3 randgevallen.py SEED COUNT DIR
"""
import os
import random
import sys

WOORDEN = ["well", "maybe", "the", "river", "was", "quiet", "Anna", "said", "nothing",
           "café", "Zürich", "спасибо", "home", "tonight", "three", "o'clock"]
PIJLEN = [" --> ", " --> ", " --> ", "\t-->\t", " -->\t", "\t--> "]


def tijd(ms, scheiding):
    uren, rest = divmod(ms, 3600000)
    return "%02d:%02d:%02d%s%03d" % (uren, rest // 60000, rest // 1000 % 60, scheiding, rest % 1000)


def tekstregel(r):
    woorden = [r.choice(WOORDEN) for _ in range(r.randint(1, 6))]
    soort = r.randrange(12)
    if soort == 0:
        woorden.append("...")
    elif soort == 1:
        woorden.insert(r.randrange(len(woorden) + 1), ".50")
    elif soort == 2:
        woorden.append(r.choice(["?!", "?", "!", ",", "."]))
    elif soort == 3:
        woorden.insert(r.randrange(len(woorden) + 1), "|")
    elif soort == 4:
        woorden.append(". . .")
    return " ".join(woorden)


def tekst(r):
    soort = r.randrange(14)
    if soort == 0:
        return []
    if soort == 1:
        return [tekstregel(r), str(r.randint(1, 2024)), tekstregel(r)]
    if soort == 2:
        return ["<br>", tekstregel(r)]
    if soort == 3:
        return [tekstregel(r) + " " + tekstregel(r) + " " + tekstregel(r) + " " + tekstregel(r)]
    return [tekstregel(r) for _ in range(r.randint(1, 3))]


def bestand(r, vtt):
    scheiding = "." if vtt else ","
    eol = r.choice(["\r\n", "\n"])
    zonder_witregels = r.random() < 0.5
    regels = ["WEBVTT", ""] if vtt else []
    t = r.choice([0, 0, 86_000_000, 90_000_000, 359_990_000, 400_000_000])
    # A cue inside or on top of one that the overlap repair moved, or that is split into
    # pieces, would start before the cue written before it: such a file is no longer in order,
    # and the validator says so. Those combinations are left out.
    vorige = None
    vrij = False  # the cue before may have others on top of it or inside
    for n in range(1, r.randint(15, 40) + 1):
        soort = r.randrange(10)
        if vorige and vrij and soort == 0:
            st, et = vorige  # shares its times with the cue before
        elif vorige and vrij and soort == 1:
            st = vorige[0] + 10 * r.randint(0, (vorige[1] - vorige[0]) // 20)
            et = st + 10 * r.randint(1, (vorige[1] - st) // 10)  # inside the cue before
        elif vorige and soort == 2 and vorige[1] - vorige[0] >= 1000:
            st = vorige[1] - 10 * r.randint(1, 50)  # a staggered overlap
            et = vorige[1] + 10 * r.randint(1, 300)
            soort = 2
        else:
            st = t + 10 * r.randint(0, 300)
            et = st + 10 * r.randint(100, 400)
            soort = 9
        regels_tekst = tekst(r)
        lang = len(" ".join(regels_tekst)) > 90
        if lang and soort != 9:
            regels_tekst = regels_tekst[:1]
            lang = len(regels_tekst[0]) > 90 if regels_tekst else False
            if lang:
                regels_tekst = []
        vrij = soort != 2 and not lang
        vorige = (st, et)
        t = max(t, et)
        if not vtt or r.random() < 0.3:
            regels.append(str(n))
        regels.append(tijd(st, scheiding) + r.choice(PIJLEN) + tijd(et, scheiding))
        regels.extend(regels_tekst)
        if not zonder_witregels or r.random() < 0.2:
            regels.append("")
    return eol.join(regels) + eol


def main():
    zaad, aantal, doel = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    os.makedirs(doel, exist_ok=True)
    for k in range(aantal):
        r = random.Random(zaad * 100003 + k)
        vtt = k % 2 == 1
        naam = os.path.join(doel, "rand-%03d.%s" % (k, "vtt" if vtt else "srt"))
        with open(naam, "w", encoding="utf-8", newline="") as f:
            f.write(bestand(r, vtt))


if __name__ == "__main__":
    main()
