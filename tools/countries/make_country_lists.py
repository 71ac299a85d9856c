#!/usr/bin/env python3
"""Writes the country lists of the account and print-order forms from
Debian's iso-codes (ISO 3166-1), run once by hand when iso-codes changes:

    python3 tools/countries/make_country_lists.py Resources/geo

countries.xml holds every country; countriesForPrinting.xml leaves out the
countries the print service does not ship to and adds the Canary Islands,
which share Spain's alpha-3 code. Readers keep one entry per alpha-3 code,
the later one, so Spain (after the Canary Islands by name) is what they see.
Names are the English short names folded to plain ASCII."""

import json
import sys
import unicodedata
from pathlib import Path
from xml.sax.saxutils import quoteattr

ISO_3166_1 = Path("/usr/share/iso-codes/json/iso_3166-1.json")

NOT_SHIPPED_TO = {
    "ARE", "BHR", "BRN", "CHN", "EGY", "IDN", "IRN", "IRQ", "JOR", "KHM", "KWT", "LAO", "LBN",
    "MMR", "MYS", "OMN", "PHL", "QAT", "RUS", "SAU", "SGP", "SYR", "THA", "VNM", "YEM",
}

CANARY_ISLANDS = ("IC", "ESP", "Canary Islands")

HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          "<!-- ISO 3166-1 countries with their English short names in plain ASCII. -->\n")


def plain(name):
    folded = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode("ascii")
    if not folded or "?" in folded:
        raise SystemExit("cannot fold %r to ASCII" % name)
    return folded


def countries():
    entries = json.loads(ISO_3166_1.read_text(encoding="utf-8"))["3166-1"]
    listed = [(e["alpha_2"], e["alpha_3"], plain(e["name"])) for e in entries]
    return sorted(listed, key=lambda entry: entry[2].lower())


def write(path, entries):
    lines = [HEADER, "<countries>\n"]
    for iso2, iso3, name in entries:
        lines.append("  <country iso2=%s iso3=%s name=%s/>\n" % (quoteattr(iso2), quoteattr(iso3), quoteattr(name)))
    lines.append("</countries>\n")
    path.write_text("".join(lines), encoding="utf-8")


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "Resources/geo")
    every = countries()
    write(folder / "countries.xml", every)
    printing = [entry for entry in every if entry[1] not in NOT_SHIPPED_TO] + [CANARY_ISLANDS]
    write(folder / "countriesForPrinting.xml", sorted(printing, key=lambda entry: entry[2].lower()))


if __name__ == "__main__":
    main()
