#!/usr/bin/env python3
"""Turns `busgame --help` into the man page busgame(6).

    busgame --help | python3 tools/make_manpage.py VERSION > busgame.6

The help text is the one source: its usage lines become the synopsis and its option lines
("  --flag ARG   what it does", continued on lines indented further) the options.
"""
import re
import sys


def roff(text):
    """Escapes text for roff: backslashes, and a leading dot or quote."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return ("\\&" + text) if text[:1] in (".", "'") else text


def main():
    version = sys.argv[1] if len(sys.argv) > 1 else ""
    lines = sys.stdin.read().splitlines()
    synopsis, options = [], []
    for line in lines:
        if not line.strip():
            continue
        m = re.match(r"^  (-\S+(?: [A-Z]+)?)\s{2,}(.*)$", line)
        if m:
            options.append([m.group(1), m.group(2)])
        elif options and line.startswith("    "):
            options[-1][1] += " " + line.strip()
        elif line.startswith("usage: "):
            synopsis.append(line[len("usage: "):].strip())
        elif synopsis and not options:
            text = line.strip()
            if text.startswith("busgame "):
                synopsis.append(text)
            else:
                synopsis[-1] += " " + text
    out = [
        '.TH BUSGAME 6 "" "busgame %s" "Games"' % roff(version),
        ".SH NAME",
        "busgame \\- a bus\\-driving game",
        ".SH SYNOPSIS",
    ]
    for s in synopsis:
        out += [roff(s), ".br"]
    out += [
        ".SH DESCRIPTION",
        "Drive a bus through a town at night and by day and along an off\\-road track, stop at",
        "the passenger stops and reach each level's end in time. Without a display the game runs",
        "headless, and with \\fB\\-\\-autopilot\\fR it plays a level by itself and prints its",
        "timeline.",
        ".SH OPTIONS",
    ]
    for flag, text in options:
        out += [".TP", "\\fB%s\\fR" % roff(flag), roff(text)]
    out += [
        ".SH FILES",
        ".TP",
        "\\fI$XDG_DATA_HOME/busgame/save.sqlite3\\fR",
        "saved progress (by default under \\fI~/.local/share/busgame/\\fR), beside the log",
        "\\fIbusgame.log\\fR",
        ".TP",
        "\\fI$XDG_CONFIG_HOME/busgame/bindings.json\\fR",
        "key and gamepad bindings (by default under \\fI~/.config/busgame/\\fR)",
    ]
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
