#!/usr/bin/env python3
"""Writes the browser preview's sample files (app/ui/public/sample/*.json).

Two sources:
  --pack FILE   a built data pack (SQLite): the sample rows are copied from it, so the preview
                agrees with the pack (preferred once the free pack is built);
  --public DIR  the public US tables (default ../shared/data/us next to the repository): only
                measured columns are filled; scores, zoning statuses and hazards stay null.

Only the standard library is used. The marketplace files (listings, communities, "looking for"
posts) are authored here and marked as sample data;
notes.json says which columns of the pack are modelled estimates and where each column came from.
"""
from __future__ import annotations

import argparse
import csv
import gzip
import json
import sqlite3
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
OUT = REPO / "app" / "ui" / "public" / "sample"

# A small spread of counties: mountain and metro Tennessee (47155 is the designer's default),
# rural and urban Vermont, high desert New Mexico, the Missouri Ozarks.
DEFAULT_COUNTIES = [
    "47155", "47001", "47093", "47013", "47151",
    "50007", "50023", "50025", "50019",
    "35001", "35049", "35055", "35003",
    "29077", "29213", "29203", "29161",
]

SUFFIXES = (" County", " Parish", " Borough", " Census Area", " Municipality", " city")


def short_name(full: str) -> str:
    for s in SUFFIXES:
        if full.endswith(s):
            return full[: -len(s)]
    return full


def num(text: str | None) -> float | None:
    if text is None:
        return None
    t = text.replace(",", "").replace('"', "").strip()
    if t in ("", "-", "NA"):
        return None
    try:
        return float(t)
    except ValueError:
        return None


def whole(x: float | None) -> int | float | None:
    return int(x) if x is not None and float(x).is_integer() else x


def lean_text(rep: float, dem: float) -> str:
    margin = rep - dem
    if abs(margin) < 0.5:
        return "even"
    return ("R+" if margin > 0 else "D+") + str(round(abs(margin)))


# ---- public tables ---------------------------------------------------------------------------

def from_public(root: Path, codes: list[str]) -> tuple[dict, list]:
    want = set(codes)
    rows: dict[str, dict] = {c: {"fips": c} for c in codes}

    with open(root / "census-gazetteer-2025" / "2025_Gaz_counties_national.txt", encoding="utf-8") as f:
        for r in csv.DictReader(f, delimiter="|"):
            c = r["GEOID"]
            if c in want:
                rows[c].update(
                    state=r["USPS"],
                    full_name=r["NAME"],
                    name=short_name(r["NAME"]),
                    lat=round(float(r["INTPTLAT"]), 4),
                    lng=round(float(r["INTPTLONG"].strip()), 4),
                    area_sq_mi=round(float(r["ALAND_SQMI"]), 1),
                )

    acs = json.loads((root / "acs5-2023-population-housing" / "acs5_2023_B01003_B25001_county.json").read_text())
    for name, pop, _hu, st, co in acs[1:]:
        c = st + co
        if c in want:
            rows[c]["population"] = int(pop)

    with open(root / "rucc-2023" / "Ruralurbancontinuumcodes2023.csv", encoding="cp1252") as f:
        for r in csv.DictReader(f):
            c = r["FIPS"].zfill(5)
            if c in want and num(r["RUCC_2023"]) is not None:
                rows[c]["rucc"] = int(num(r["RUCC_2023"]))

    with open(root / "ers-poverty-saipe-2021" / "PovertyEstimates.csv", encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()[4:]
    for r in csv.DictReader(lines):
        c = r["FIPS_Code"].zfill(5)
        if c in want:
            rows[c]["poverty"] = num(r["PCTPOVALL_2021"])
            rows[c]["income_median"] = whole(num(r["MEDHHINC_2021"]))

    with open(root / "bls-laus-county-2022" / "laucnty22.csv", encoding="utf-8", errors="replace") as f:
        for r in csv.reader(f):
            if len(r) > 9 and r[0].startswith("CN"):
                c = r[1].strip() + r[2].strip()
                if c in want:
                    rows[c]["unemployment"] = num(r[9])

    states: dict[str, str] = {}
    with open(root / "ers-rural-atlas" / "People.csv", encoding="utf-8-sig") as f:
        for r in csv.DictReader(f):
            c = r["FIPS"].zfill(5)
            if c.endswith("000") and c != "00000":
                states[c[:2]] = r["County"].strip()
            if c not in want:
                continue
            u18, o65 = num(r["Under18Pct2020"]), num(r["Age65AndOlderPct2020"])
            row = rows[c]
            row["age_under18"] = u18
            row["age_65plus"] = o65
            row["age_18_64"] = round(100 - u18 - o65, 2) if u18 is not None and o65 is not None else None
            row["race_white"] = num(r["WhiteNonHispanicPct2020"])
            row["race_black"] = num(r["BlackNonHispanicPct2020"])
            row["race_asian"] = num(r["AsianNonHispanicPct2020"])
            row["race_native"] = num(r["NativeAmericanNonHispanicPct2020"])
            row["race_hispanic"] = num(r["HispanicPct2020"])
            # The shares are Census 2020 counts.
            row["demo_year"] = 2020

    # 2020 returns; some states report by vote mode (election day, absentee, ...) instead of a
    # single TOTAL row: then the modes add up to the county's figures.
    votes: dict[str, dict[str, dict[str, float]]] = {}
    totals: dict[str, float] = {}
    returns = root / "medsl-county-president-2000-2020" / "countypres_2000-2020.csv.gz"
    with gzip.open(returns, "rt", encoding="utf-8") as f:
        for r in csv.DictReader(f):
            if r["year"] != "2020" or not r["county_fips"] or r["county_fips"] == "NA":
                continue
            c = r["county_fips"].zfill(5)
            if c not in want:
                continue
            m = votes.setdefault(c, {}).setdefault(r["mode"], {"REPUBLICAN": 0.0, "DEMOCRAT": 0.0})
            if r["party"] in m:
                m[r["party"]] += float(r["candidatevotes"])
            totals[c] = float(r["totalvotes"])
    for c, modes in votes.items():
        picked = [modes["TOTAL"]] if "TOTAL" in modes else list(modes.values())
        rep_votes = sum(m["REPUBLICAN"] for m in picked)
        dem_votes = sum(m["DEMOCRAT"] for m in picked)
        if not totals.get(c):
            continue
        rep = 100 * rep_votes / totals[c]
        dem = 100 * dem_votes / totals[c]
        rows[c].update(pres_rep_pct=round(rep, 1), pres_dem_pct=round(dem, 1), pres_year=2020, lean=lean_text(rep, dem))

    for row in rows.values():
        if row.get("population") and row.get("area_sq_mi"):
            row["pop_density"] = round(row["population"] / row["area_sq_mi"], 1)
        # Modelled or researched columns the public tables do not give.
        for k in ("score_overall", "score_zoning", "score_land", "score_water", "score_hazard",
                  "score_pollution", "score_solar", "score_tax", "score_community",
                  "thow_status", "composting_status", "min_sq_ft", "hazards", "settlement"):
            row.setdefault(k, None)

    missing = [c for c, r in rows.items() if "state" not in r]
    if missing:
        sys.exit("counties not in the gazetteer: " + ", ".join(missing))
    state_rows = []
    for abbr, st in sorted({(r["state"], r["fips"][:2]) for r in rows.values()}):
        state_rows.append({"abbr": abbr, "fips": st, "name": states.get(st, abbr),
                           "solvane_score": None, "description": None})
    state_rows.sort(key=lambda s: s["name"])
    return rows, state_rows


# ---- a built pack ----------------------------------------------------------------------------

def dict_rows(cur: sqlite3.Cursor) -> list[dict]:
    names = [d[0] for d in cur.description]
    out = []
    for values in cur.fetchall():
        row = {}
        for k, v in zip(names, values):
            if isinstance(v, bytes):
                v = None
            elif isinstance(v, float) and (v != v or v in (float("inf"), float("-inf"))):
                v = None
            row[k] = v
        out.append(row)
    return out


NOTE_KEYS = ("column_sources", "derived_from_modelled", "modelled_columns", "score_method",
             "score_neutral", "score_weights")


def parsed_meta(text) -> object:
    """A meta value's JSON, or None for a missing value or one that is not JSON."""
    if not isinstance(text, str):
        return None
    try:
        return json.loads(text)
    except ValueError:
        return None


def string_list(value) -> list:
    return [v for v in value if isinstance(v, str)] if isinstance(value, list) else []


def pack_notes(db: sqlite3.Connection) -> dict:
    """What the pack says about its figures, in the shape the desktop app's `pack_notes` answers."""
    tables = {r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    meta: dict = {}
    if "meta" in tables:
        marks = ",".join("?" * len(NOTE_KEYS))
        for key, value in db.execute(f"SELECT key, value FROM meta WHERE key IN ({marks})", NOTE_KEYS):
            meta[key] = parsed_meta(value)
    sources = dict_rows(db.execute("SELECT * FROM sources ORDER BY id")) if "sources" in tables else []
    columns = meta.get("column_sources")
    weights = meta.get("score_weights")
    method = db.execute("SELECT value FROM meta WHERE key = 'score_method'").fetchone() if "meta" in tables else None
    return {
        "columns": {k: string_list(v) for k, v in columns.items() if isinstance(v, list)}
        if isinstance(columns, dict) else {},
        "derived": string_list(meta.get("derived_from_modelled")),
        "modelled": string_list(meta.get("modelled_columns")),
        "sources": sources,
        "score": {
            "method": method[0] if method and isinstance(method[0], str) else None,
            "neutral": string_list(meta.get("score_neutral")),
            "weights": {k: v for k, v in weights.items() if isinstance(v, (int, float))}
            if isinstance(weights, dict) else {},
        },
        "filled": filled_counts(db) if "counties" in tables else {},
    }


def filled_counts(db: sqlite3.Connection) -> dict:
    """Per column of `counties`, the counties holding a figure (a text neither empty nor "unknown")."""
    cols = [r[1] for r in db.execute("SELECT * FROM pragma_table_info('counties')")]
    known = ", ".join(
        f'sum("{c}" IS NOT NULL AND (typeof("{c}") != \'text\' OR ("{c}" != \'\' AND lower("{c}") != \'unknown\')))'
        for c in cols)
    counts = dict(zip(cols, (n or 0 for n in db.execute(f"SELECT {known} FROM counties").fetchone())))
    if "hazards" in counts:
        counts["hazards_count"] = counts["hazards"]
    return counts


EMPTY_NOTES = {"columns": {}, "derived": [], "modelled": [], "sources": [],
               "score": {"method": None, "neutral": [], "weights": {}}, "filled": {}}


def from_pack(pack: Path, codes: list[str]) -> tuple[dict, list, list, dict, dict]:
    db = sqlite3.connect(f"file:{pack}?mode=ro", uri=True)
    marks = ",".join("?" * len(codes))
    counties = {r["fips"]: r for r in dict_rows(db.execute(f"SELECT * FROM counties WHERE fips IN ({marks})", codes))}
    missing = [c for c in codes if c not in counties]
    if missing:
        sys.exit("counties not in the pack: " + ", ".join(missing))
    abbrs = sorted({r["state"] for r in counties.values()})
    smarks = ",".join("?" * len(abbrs))
    states = dict_rows(db.execute(f"SELECT * FROM states WHERE abbr IN ({smarks}) ORDER BY name", abbrs))
    systems = dict_rows(db.execute("SELECT * FROM systems ORDER BY category, name"))
    juris = ["county:" + c for c in codes] + ["state:" + a for a in abbrs]
    jmarks = ",".join("?" * len(juris))
    zoning: dict[str, list] = {}
    zoning_sql = f"SELECT * FROM zoning WHERE jurisdiction IN ({jmarks}) ORDER BY jurisdiction, topic"
    for r in dict_rows(db.execute(zoning_sql, juris)):
        zoning.setdefault(r["jurisdiction"], []).append(r)
    return counties, states, systems, zoning, pack_notes(db)


# ---- marketplace samples ---------------------------------------------------------------------
# Every record is plainly fictional: no real community's name, website, price or photo; pictures
# are the app's own drawings ("fig:" names, and one drawn scene per community slug); every place
# sits at one of the sample counties' reference points.

LISTING_TITLE = "Sample listing \u00b7 "
POST_TITLE = "Sample post \u00b7 "
SAMPLE_NOTE = "Illustrative record for the browser preview. It is not a real property and nothing about it " \
              "has been checked."
SAMPLE_SELLER = {"member_since": "2026-01-01", "name": "Sample seller"}
SAMPLE_MEMBER = {"member_since": "2026-02-01", "name": "Sample member"}

# county, kind, offer, acres, price (None: "Ask"), power, title, listing type, water
LISTING_SPECS = [
    ("47155", "land", "sale", 18.5, 96000, "off_grid", "wooded hillside acreage", None, "Spring"),
    ("50025", "cabin", "sale", 6.0, 189000, "hybrid", "small cabin with a woodlot", None, "Drilled well"),
    ("35055", "land", "sale", 40.0, 58000, "off_grid", "high desert parcel", "subdivide", "Catchment"),
    ("29203", "tiny_home", "rent", 2.0, 750, "on_grid", "tiny home on a shared farm", None, "Shared well"),
    ("35003", "yurt", "sale", 12.0, None, "off_grid", "yurt platform on open range", None, None),
    ("47151", "rv", "rent", 1.0, 400, "hybrid", "camper pad by a creek", None, "Creek and filter"),
    ("50019", "land", "sale", 25.0, 74000, None, "meadow and sugar bush", None, None),
]


def listings(counties: dict) -> list[dict]:
    """A few plainly marked sample listings placed at sample counties' reference points."""
    out = []
    for i, (code, kind, offer, acres, price, power, title, ltype, water) in enumerate(LISTING_SPECS, start=1):
        c = counties.get(code)
        if not c:
            continue
        row = {
            "acres": acres,
            "county_fips": code,
            "created_at": "2026-01-%02dT12:00:00Z" % i,
            "description": SAMPLE_NOTE + "\n\nThe picture is one of Tarnwick's own drawings.",
            "dwelling_type": "vacant_land" if kind == "land" else kind,
            "id": "sample-%d" % i,
            "inquiry_count": 0,
            "kind": kind,
            "lat": c.get("lat"),
            "lng": c.get("lng"),
            "mine": False,
            "my_inquiry": None,
            "offer": offer,
            "photos": ["fig:" + kind],
            "place": c.get("full_name"),
            "power": power,
            "price_usd": price,
            "road": None,
            "seller": SAMPLE_SELLER,
            "state": c.get("state"),
            "status": "active",
            "title": LISTING_TITLE + title[0].upper() + title[1:],
            "water": water,
            "website": None,
            "zoning": None,
        }
        if ltype:
            row["listing_type"] = ltype
        out.append(row)
    return out


# slug, name, county, kind, status, dwellings, ways to live there, homes, opened, farm
COMMUNITY_SPECS = [
    ("sample-juniper-hollow", "Juniper Hollow (sample)", "47001", "agrihood", "selling", ["house", "cabin"],
     ["sells_land"], 40, 2019, "A shared market garden and orchard the residents tend together."),
    ("sample-little-acre-row", "Little Acre Row (sample)", "47013", "tiny_home", "selling", ["tiny_home"],
     ["rents_land", "rents_homes"], 18, 2021, "Pads for tiny homes around a common vegetable plot."),
    ("sample-mesa-commons", "Mesa Commons (sample)", "35049", "earthship", "planned", ["earthbuilt", "dome"],
     ["sells_land", "membership"], 12, None, "Earth-built homes that catch their own rain and power."),
    ("sample-stonewall-green", "Stonewall Green (sample)", "50023", "ecovillage", "selling", "any",
     ["membership", "short_stays"], 30, 2008, "A village around a dairy barn, a woodshop and shared meals."),
    ("sample-ozark-fold", "Ozark Fold (sample)", "29161", "intentional", "selling", ["yurt", "cabin", "tiny_home"],
     ["membership", "rents_land"], 9, 2015, "A small land trust that grows grain and keeps goats."),
    ("sample-maple-court", "Maple Court (sample)", "50007", "cohousing", "selling", ["house"],
     ["sells_land", "rents_homes"], 24, 2012, "Townhouses around a common house with a shared kitchen."),
    ("sample-willow-bend-stays", "Willow Bend Stays (sample)", "29213", "stay", "open", ["cabin", "yurt"],
     ["short_stays"], 6, 2020, "Cabins on a working farm where guests help with the chores."),
    ("sample-high-road-farm", "High Road Farm (sample)", "35001", "agrihood", "planned", ["house", "tiny_home"],
     ["sells_land"], 60, None, "Homes planned beside a community farm and an irrigation ditch."),
    ("sample-ridge-stay", "Ridge Camp (sample)", "47093", "stay", "open", "any",
     ["short_stays"], 4, 2022, "A few nights in a yurt to try the off-grid life."),
]
COMMUNITY_KIND_LABELS = {
    "agrihood": "Agrihood", "tiny_home": "Tiny home village", "ecovillage": "Ecovillage",
    "earthship": "Earthship community", "intentional": "Intentional community", "cohousing": "Cohousing",
    "stay": "Try it out: stay",
}
COMMUNITY_STATUS_LABELS = {"selling": "Homes available", "planned": "Planned", "open": "Open for stays"}
WAYS = ("sells_land", "rents_land", "rents_homes", "membership", "short_stays")


def agrihoods(counties: dict) -> list[dict]:
    """Fictional directory entries; each slug has a drawn picture (tools/scenes)."""
    out = []
    for i, (slug, name, code, kind, status, dwellings, ways, homes, opened, farm) in enumerate(COMMUNITY_SPECS):
        c = counties.get(code)
        if not c:
            continue
        row = {
            "city": short_name(c.get("full_name") or ""),
            "country": "US",
            "developer": "Sample developer",
            "dwellings": dwellings,
            "farm": farm,
            "homes": homes,
            "id": "ah-" + slug,
            "kind": kind,
            "kind_label": COMMUNITY_KIND_LABELS[kind],
            "lat": c.get("lat"),
            "lng": c.get("lng"),
            "name": name,
            "opened": opened,
            "place": c.get("full_name"),
            "price_note": None,
            "slug": slug,
            "source_name": "Tarnwick sample data",
            "source_url": None,
            "state": c.get("state"),
            "status": status,
            "status_label": COMMUNITY_STATUS_LABELS[status],
            "summary": "A fictional community for the browser preview: the name, the place and every detail "
                       "are made up to show how a directory entry looks.",
            "verified_on": None,
            "website": None,
        }
        for way in WAYS:
            row[way] = way in ways
        out.append(row)
    return out


# county, goal, timeline, kinds, states, budget, acres, title, area
POST_SPECS = [
    ("47155", "buy", "year", ["land", "cabin"], ["TN"], 120000, 5, "5-20 acres with water", "East of the ridge"),
    ("29203", "rent", "now", ["tiny_home", "rv"], ["MO", "AR"], 600, None, "a pad for our tiny home", None),
    ("35055", "join", "months", ["community"], ["NM", "CO"], None, None, "a community with shared water", None),
    ("50025", "caretake", "someday", [], [], None, None, "caretaking or work-trade on a farm", None),
    ("47093", "partner", "year", ["land"], ["TN", "KY"], 80000, 20, "partners to buy land with",
     "Within an hour of town"),
]
GOAL_LABELS = {"buy": "To buy", "rent": "To rent", "caretake": "Caretaking or work-trade",
               "join": "A community to join", "partner": "Land partners to buy with"}
TIMELINE_LABELS = {"now": "Ready now", "months": "In the next few months", "year": "Within a year",
                   "someday": "Someday, just looking"}


def wanted(counties: dict) -> list[dict]:
    """Fictional "looking for" posts by a sample member."""
    out = []
    for i, (code, goal, timeline, kinds, states, budget, acres, title, area) in enumerate(POST_SPECS, start=1):
        if code not in counties:
            continue
        out.append({
            "budget_max": budget,
            "created_at": "2026-02-%02dT09:00:00Z" % i,
            "description": "A fictional post for the browser preview: nobody is looking for this.",
            "id": "sample-post-%d" % i,
            "inquiry_count": 0,
            "kinds": kinds,
            "member": SAMPLE_MEMBER,
            "min_acres": acres,
            "mine": False,
            "my_inquiry": None,
            "place_note": area,
            "seeking": goal,
            "seeking_label": GOAL_LABELS[goal],
            "states": states,
            "status": "active",
            "timeline": timeline,
            "timeline_label": TIMELINE_LABELS[timeline],
            "title": POST_TITLE + title[0].upper() + title[1:],
        })
    return out


def write(name: str, value) -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    text = json.dumps(value, indent=1, sort_keys=True, ensure_ascii=False) + "\n"
    (OUT / name).write_text(text, encoding="utf-8")
    print(f"{OUT / name}: {len(text)} bytes")


def write_market(counties: dict) -> None:
    write("listings.json", listings(counties))
    write("agrihoods.json", agrihoods(counties))
    write("wanted.json", wanted(counties))


# ---- the loopback service's county list -------------------------------------------------------

CONNECT_COUNTIES = REPO / "tools" / "mock-service" / "counties.json"


def write_connect_counties(pack: Path) -> None:
    """Every county of a pack as the loopback Connect uses it: {fips: [state, name, lat, lng]}."""
    db = sqlite3.connect(f"file:{pack}?mode=ro", uri=True)
    rows = db.execute("SELECT fips, state, full_name, lat, lng FROM counties WHERE lat IS NOT NULL "
                      "AND lng IS NOT NULL ORDER BY fips")
    value = {fips: [state, name, round(lat, 4), round(lng, 4)] for fips, state, name, lat, lng in rows}
    CONNECT_COUNTIES.write_text(json.dumps(value, separators=(",", ":"), ensure_ascii=False) + "\n",
                                encoding="utf-8")


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--pack", type=Path, help="a built data pack to copy the sample rows from")
    ap.add_argument("--public", type=Path, default=REPO.parent / "shared" / "data" / "us",
                    help="folder of the public US tables (used without --pack)")
    ap.add_argument("--counties", default=",".join(DEFAULT_COUNTIES), help="comma-separated county codes")
    ap.add_argument("--market-only", action="store_true",
                    help="rewrite only the marketplace samples, placed at the counties of counties.json")
    ap.add_argument("--connect-counties", type=Path, metavar="PACK",
                    help="write only the loopback service's county list, from this pack")
    args = ap.parse_args()
    if args.connect_counties:
        write_connect_counties(args.connect_counties)
        return
    if args.market_only:
        write_market(json.loads((OUT / "counties.json").read_text(encoding="utf-8")))
        return
    codes = [c.strip() for c in args.counties.split(",") if c.strip()]

    if args.pack:
        counties, states, systems, zoning, notes = from_pack(args.pack, codes)
    else:
        # The public tables are measurements only: nothing is modelled.
        counties, states = from_public(args.public, codes)
        systems, zoning, notes = [], {}, EMPTY_NOTES
    write("counties.json", dict(sorted(counties.items())))
    write("states.json", states)
    write("systems.json", systems)
    write("zoning.json", zoning)
    write("notes.json", notes)
    write_market(counties)


if __name__ == "__main__":
    main()
