#!/usr/bin/env python3
"""Sample edition packs: one SQLite pack per country of the other guide editions, in the free
pack's schema, holding only what the country data files really have.

Input: the country data files the intl builder writes (`<cc>.json`: regions and areas with their
registry ids, codes and names, centroid and area from the boundaries, GeoNames towns) and the area
registry (`tools/shared/area-ids.json`: boundary attributions). Output: `<out>/<cc>.twpack`.

Kept: meta country and year; regions (abbr, fips, name, capital); areas (fips, state, name,
full_name, lat, lng, area_sq_mi); towns of 1,000 or more people with their GeoNames population;
one sources row for the boundary set and one for GeoNames; an "unknown" zoning row per region and
topic. Left NULL: every other figure, including the data files' estimates (population, density,
sun, scores), since a guide prints a pack's figures as measured. Deterministic: same input, same
bytes.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "freepack"))
import build_freepack  # noqa: E402
import content  # noqa: E402

# The packs' country codes as the guide composer reads them from meta, by data file code.
EDITIONS = {
    "ca": "CA", "au": "AU", "uk": "UK", "nz": "NZ", "pt": "PT", "ie": "IE",
    "mx": "MX", "za": "ZA", "it": "IT", "fr": "FR", "jp": "JP",
}

UNKNOWN_SUMMARY = "Not researched for this pack: ask the local planning office."

# South Africa's eight metropolitan municipalities, by their district-level names in the area
# registry, and the full names the guides use for them.
ZA_METROS = {
    "City of Cape Town": "City of Cape Town",
    "City of Johannesburg": "City of Johannesburg",
    "City of Tshwane": "City of Tshwane",
    "Ekurhuleni": "City of Ekurhuleni",
    "eThekwini": "eThekwini Metro",
    "Nelson Mandela Bay": "Nelson Mandela Bay Metro",
    "Buffalo City": "Buffalo City Metro",
    "Mangaung": "Mangaung Metro",
}


def full_name(cc, name):
    """The area's full name: the registry name, with South Africa's metros named as metros."""
    if cc == "za":
        return ZA_METROS.get(name, name)
    return name


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def pack_rows(cc, doc, registry):
    """The rows of one pack, by table; every column the data file does not hold is None."""
    entry = registry["countries"][cc]
    state_cols = [c for c, _ in build_freepack.STATE_COLUMNS]
    county_cols = [c for c, _ in build_freepack.COUNTY_COLUMNS]
    states = []
    for s in doc["states"]:
        row = dict.fromkeys(state_cols)
        row.update(abbr=s["abbr"], fips=s["fips"], name=s["name"], capital=s.get("capital"))
        states.append(tuple(row[c] for c in state_cols))
    cols = doc["counties"]["cols"]
    counties = []
    for values in doc["counties"]["rows"]:
        a = dict(zip(cols, values))
        row = dict.fromkeys(county_cols)
        row.update(fips=a["fips"], state=a["state"], name=a["name"], full_name=full_name(cc, a["full_name"]),
                   lat=a["lat"], lng=a["lng"], area_sq_mi=a["area_sq_mi"])
        counties.append(tuple(row[c] for c in county_cols))
    cities = []
    for abbr, towns in sorted(doc["towns"].items()):
        for name, area, population in towns:
            cities.append((name, abbr, area, population, None, None, None, None))
    zoning = [(f"state:{s['abbr']}", topic, "unknown", None, UNKNOWN_SUMMARY) + (None,) * 8
              for s in doc["states"] for topic in content.ZONING_TOPICS]
    geonames = next((s["name"] for s in doc["sources"] if s["id"] == "geonames"), "GeoNames")
    sources = [
        ("boundaries", entry["attribution"], None, None, "Area names, centres and sizes", None),
        ("geonames", geonames, "https://www.geonames.org/", "CC BY 4.0", "Towns and their populations", None),
    ]
    meta = {"country": EDITIONS[cc], "year": str(doc["year"]), "built_at": doc.get("built_at", ""),
            "schema": "1", "edition_sample": "1"}
    return {
        "meta": sorted(meta.items()),
        "states": sorted(states, key=lambda r: r[state_cols.index("abbr")]),
        "counties": sorted(counties, key=lambda r: r[0]),
        "cities": sorted(cities, key=lambda r: (r[2], -(r[3] or 0), r[0])),
        "zoning": zoning,
        "sources": sources,
    }


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--intl", required=True, help="folder of the country data files (<cc>.json)")
    ap.add_argument("--registry", required=True, help="tools/shared/area-ids.json")
    ap.add_argument("--out", required=True, help="folder for the <cc>.twpack files")
    args = ap.parse_args(argv)
    registry = read_json(args.registry)
    os.makedirs(args.out, exist_ok=True)
    for cc in EDITIONS:
        doc = read_json(os.path.join(args.intl, cc + ".json"))
        build_freepack.write_tables(os.path.join(args.out, cc + ".twpack"), pack_rows(cc, doc, registry))
    return 0


if __name__ == "__main__":
    sys.exit(main())
