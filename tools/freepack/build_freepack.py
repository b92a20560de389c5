#!/usr/bin/env python3
"""Builds the free data pack (a SQLite file) from the public US county tables.

Usage: build_freepack.py --out FILE [--data DIR] [--reconcile FILE] [--atlas FILE]

DIR holds one folder per public data set, each with its SOURCE.md. Every county and state comes
with its code, name, reference point and land area; the columns that no public table here
fills are either modelled (and listed as such in `meta` and `sources`) or left NULL. Without
DIR the counties come from the boundary atlas (us-atlas counties-10m.json) and every value is
modelled. The output is the same file for the same inputs.
"""

import argparse
import csv
import gzip
import io
import json
import math
import os
import re
import sqlite3
import sys
import tempfile
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content  # noqa: E402

YEAR = "2026"
# The year of the age and race shares (Census 2020 counts).
CENSUS_YEAR = 2020
PRES_YEAR = 2020
# Edition date of the pack (the build is reproducible; SOURCE_DATE_EPOCH overrides it).
EDITION_DATE = "2026-01-01"

# The Solvane Score's parts and their weights when every part can be scored.
DESIGN_WEIGHTS = {
    "score_land": 0.25,
    "score_zoning": 0.2,
    "score_water": 0.15,
    "score_hazard": 0.1,
    "score_pollution": 0.1,
    "score_solar": 0.1,
    "score_tax": 0.05,
    "score_community": 0.05,
}
# Parts no table of this pack can score (no property tax data): they leave the blend.
UNSCORED_PARTS = {"score_tax"}


def used_weights(design, unscored):
    """The weights the blend uses: the parts that can be scored, their design weights shared out
    over them in proportion (three decimals, summing to 1)."""
    kept = {k: w for k, w in design.items() if k not in unscored}
    total = sum(kept.values())
    out = {k: round(w / total, 3) for k, w in kept.items()}
    # Rounding may leave a thousandth over or under: the largest weight takes it.
    largest = max(sorted(out), key=lambda k: out[k])
    out[largest] = round(out[largest] + 1 - sum(out.values()), 3)
    return out


SCORE_WEIGHTS = used_weights(DESIGN_WEIGHTS, UNSCORED_PARTS)
# Parts that score a neutral 5 when unknown (an unpublished rule, untested water); other
# unknown parts leave the blend and the weights of the rest are scaled up.
NEUTRAL_WHEN_UNKNOWN = {"score_zoning", "score_pollution"}
MIN_RANKED_POPULATION = 1000
# A county is ranked only when the parts known for it carry at least this much of the weight.
MIN_KNOWN_WEIGHT = 0.4

MODEL_ID = "tarnwick-model"
IDENTITY_COLUMNS = ["fips", "state", "name", "full_name", "lat", "lng", "area_sq_mi"]

# The tables and columns of a pack, in the order they are written: `tools/shared/pack-columns.json`
# is their one list (the edition builder, the native pack check and the interface's tests read it).
PACK_COLUMNS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared",
                                 "pack-columns.json")


def load_schema(path=PACK_COLUMNS_FILE):
    """Table name -> [(column, SQLite type)], from the pack column list."""
    with open(path, encoding="utf-8") as f:
        tables = json.load(f)["tables"]
    return {t: [(c["name"], c["type"]) for c in cols] for t, cols in tables.items()}


def flagged_columns(flag, table="counties", path=PACK_COLUMNS_FILE):
    """The columns of `table` the pack column list marks with `flag`, in the list's order."""
    with open(path, encoding="utf-8") as f:
        columns = json.load(f)["tables"][table]
    return [c["name"] for c in columns if c.get(flag) is True]


def column_source_ids(table="counties", path=PACK_COLUMNS_FILE):
    """Column -> the source ids the pack column list lets this build cite for it."""
    with open(path, encoding="utf-8") as f:
        columns = json.load(f)["tables"][table]
    return {c["name"]: c["free_pack_sources"] for c in columns if "free_pack_sources" in c}


SCHEMA = load_schema()
COUNTY_COLUMNS = SCHEMA["counties"]
STATE_COLUMNS = SCHEMA["states"]
# Modelled estimates, and the columns worked out from them (meta and sources say which).
MODELLED = flagged_columns("modelled")
DERIVED_FROM_MODELLED = flagged_columns("from_modelled")
COLUMN_SOURCE_IDS = column_source_ids()

INDEXES = [
    "CREATE UNIQUE INDEX counties_fips ON counties(fips)",
    "CREATE INDEX counties_state ON counties(state)",
    "CREATE INDEX cities_county ON cities(county_fips)",
    "CREATE INDEX zoning_jurisdiction ON zoning(jurisdiction)",
    "CREATE INDEX elections_county ON elections(county_fips)",
    "CREATE INDEX disasters_county ON disasters(county_fips)",
    "CREATE INDEX pfas_county ON pfas_sites(county_fips)",
]

# ---------------------------------------------------------------------------------------------
# Small pure helpers


def round_half_away(x, digits=1):
    """Rounds half away from zero (2.25 → 2.3), as the scores are printed."""
    if x is None:
        return None
    m = 10 ** digits
    return math.copysign(math.floor(abs(x) * m + 0.5) / m, x)


def num(text):
    """A number from a data cell: thousands separators, quotes and blanks removed; None for
    blank, non-numeric or negative sentinel cells."""
    if text is None:
        return None
    t = str(text).replace(",", "").replace('"', "").strip()
    if t in ("", "-", "NA", "(D)", "(NA)", "(X)"):
        return None
    try:
        v = float(t)
    except ValueError:
        return None
    if not math.isfinite(v):
        return None
    return v


COUNTY_WORDS = [" City and Borough", " Census Area", " Planning Region", " Municipality",
                " Municipio", " Borough", " County", " Parish"]


def short_county_name(full_name):
    """The county's name without its word for county ("Sevier County" → "Sevier");
    independent cities keep "city" so that they stay apart from the county of the same name."""
    for w in COUNTY_WORDS:
        if full_name.endswith(w) and len(full_name) > len(w):
            return full_name[: -len(w)]
    return full_name


PLACE_SUFFIX = {
    "57": " CDP", "25": " city", "43": " town", "47": " village", "21": " borough",
    "55": " comunidad", "62": " zona urbana", "37": " municipality", "53": " city and borough",
}
PLACE_GOVERNMENT = re.compile(
    r"\s+(unified government|consolidated government|metropolitan government|metro government|"
    r"urban county|corporation|city)$")


def place_name(name, lsad):
    """The gazetteer place name without its legal description ("Abbeville city" → "Abbeville",
    "Indianapolis city (balance)" → "Indianapolis")."""
    suffix = PLACE_SUFFIX.get(lsad)
    if suffix and name.endswith(suffix) and len(name) > len(suffix):
        return name[: -len(suffix)]
    n = re.sub(r"\s+\(balance\)$", "", name)
    n = PLACE_GOVERNMENT.sub("", n)
    return n or name


def lean_text(rep_pct, dem_pct):
    """"R+12" or "D+3" (margin in whole points), or "even"."""
    if rep_pct is None or dem_pct is None:
        return None
    margin = round_half_away(rep_pct - dem_pct, 0)
    if margin == 0:
        return "even"
    return ("R+" if margin > 0 else "D+") + str(int(abs(margin)))


def settlement(density, population, rucc):
    """The settlement class from density (people per square mile), population and the
    rural-urban continuum code (1-3 metro; 4, 6, 8 next to a metro)."""
    if density is None:
        return None
    metro = rucc is not None and rucc <= 3
    if density < 6:
        return "remote"
    if rucc == 1 and (density >= 2500 or (population or 0) >= 2_000_000):
        return "megacity"
    if rucc is None and density >= 2500:
        return "megacity"
    if density >= 800:
        return "urban"
    if rucc is None:
        # No continuum code: density bands alone.
        return "suburban" if density >= 200 else "peri_urban" if density >= 40 else "rural"
    if metro:
        if density >= 200:
            return "suburban"
        if density >= 60:
            return "peri_urban"
        return "rural"
    if rucc in (4, 6, 8) and density >= 80:
        return "peri_urban"
    return "rural"


def percentile_scores(values, higher_is_better):
    """Scores 0 to 10 (one decimal) by national percentile: ties share the middle rank.
    values maps a key to a number or None; None stays None."""
    present = sorted(v for v in values.values() if v is not None)
    n = len(present)
    out = {}
    if n == 0:
        return {k: None for k in values}
    # First index and count of each distinct value.
    first, count = {}, {}
    for i, v in enumerate(present):
        if v not in first:
            first[v] = i
        count[v] = count.get(v, 0) + 1
    for k, v in values.items():
        if v is None:
            out[k] = None
            continue
        if n == 1:
            p = 0.5
        else:
            p = (first[v] + (count[v] - 1) / 2) / (n - 1)
        s = 10 * p if higher_is_better else 10 * (1 - p)
        out[k] = round_half_away(s, 1)
    return out


def blend(parts):
    """The Solvane Score from its parts: the weighted mean of the parts that are known (the
    neutral ones count 5 when unknown), to one decimal."""
    total = weight = 0.0
    for key, w in SCORE_WEIGHTS.items():
        v = parts.get(key)
        if v is None and key in NEUTRAL_WHEN_UNKNOWN:
            v = 5.0
        if v is None:
            continue
        total += w * v
        weight += w
    if weight == 0:
        return None
    return round_half_away(total / weight, 1)


def known_weight(parts):
    """The weight of the parts that are known, neutral stand-ins not counted."""
    return round(sum(w for key, w in SCORE_WEIGHTS.items()
                     if parts.get(key) is not None and key not in NEUTRAL_WHEN_UNKNOWN), 6)


def upper_median(values):
    vals = sorted(values)
    if not vals:
        return None
    return vals[len(vals) // 2]


def haversine_km(lat1, lng1, lat2, lng2):
    r = 6371.0
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp, dl = p2 - p1, math.radians(lng2 - lng1)
    a = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * r * math.asin(min(1.0, math.sqrt(a)))


# Modelled estimates (listed in MODELLED; meta and sources say they are not measurements).

def model_solar(lat, rain_in):
    """Daily sun on a tilted panel, kWh/m²: less toward the pole and under wetter skies."""
    if lat is None:
        return None
    r = rain_in if rain_in is not None else 40.0
    s = 8.2 - 0.07 * abs(lat) - 0.018 * min(r, 80.0)
    return round_half_away(min(7.0, max(2.0, s)), 2)


def model_land(state_value, density):
    """Rural land per acre: the state's average farm real estate value, higher where more
    people live per square mile."""
    if state_value is None or density is None:
        return None
    f = min(4.0, max(0.5, (max(density, 0.1) / 50.0) ** 0.3))
    return float(round(state_value * f / 10.0) * 10)


def model_home_value(income, density):
    if income is None or density is None:
        return None
    ratio = min(6.0, max(2.0, 2.2 + 0.6 * math.log10(max(density, 1.0))))
    return float(round(income * ratio / 100.0) * 100)


def model_rent(home_value):
    if home_value is None:
        return None
    return float(round((250 + 0.0045 * home_value) / 5.0) * 5)


# ---------------------------------------------------------------------------------------------
# Readers of the public tables (each answers {} when its folder is missing)


def read_text(path, encoding="utf-8"):
    with open(path, "rb") as f:
        raw = f.read()
    return raw.decode(encoding)


def data_path(data, folder, name):
    if data is None:
        return None
    p = os.path.join(data, folder, name)
    return p if os.path.exists(p) else None


def gazetteer_rows(path):
    """The rows of a pipe-delimited gazetteer file as dicts keyed by its header."""
    lines = read_text(path).splitlines()
    header = [h.strip() for h in lines[0].split("|")]
    for line in lines[1:]:
        if line.strip():
            yield dict(zip(header, (c.strip() for c in line.split("|"))))


def read_gazetteer_counties(path):
    out = {}
    for row in gazetteer_rows(path):
        out[row["GEOID"]] = {
            "state": row["USPS"],
            "full_name": row["NAME"],
            "lat": num(row["INTPTLAT"]),
            "lng": num(row["INTPTLONG"]),
            "area_sq_mi": num(row["ALAND_SQMI"]),
        }
    return out


def read_acs(path, code_col):
    rows = json.loads(read_text(path))
    header = rows[0]
    i_pop = header.index("B01003_001E")
    i_state = header.index("state")
    i_code = header.index(code_col)
    out = {}
    for r in rows[1:]:
        v = num(r[i_pop])
        out[r[i_state] + r[i_code]] = int(v) if v is not None and v >= 0 else None
    return out


def read_people(path):
    out = {}
    with io.StringIO(read_text(path, "utf-8-sig")) as f:
        for row in csv.DictReader(f):
            code = row["FIPS"].strip().zfill(5)
            u18, o65 = num(row.get("Under18Pct2020")), num(row.get("Age65AndOlderPct2020"))
            out[code] = {
                "age_under18": u18,
                "age_65plus": o65,
                "age_18_64": round_half_away(100 - u18 - o65, 2) if u18 is not None and o65 is not None else None,
                "race_white": num(row.get("WhiteNonHispanicPct2020")),
                "race_black": num(row.get("BlackNonHispanicPct2020")),
                "race_asian": num(row.get("AsianNonHispanicPct2020")),
                "race_native": num(row.get("NativeAmericanNonHispanicPct2020")),
                "race_hispanic": num(row.get("HispanicPct2020")),
            }
            out[code]["race_other"] = race_remainder(out[code])
    return out


RACE_SHARES = ["race_hispanic", "race_white", "race_black", "race_asian", "race_native"]


def race_remainder(shares):
    """The non-Hispanic share of every other race and of two or more races: 100 minus the five
    named shares, never below 0. (The table's multiple-race share counts Hispanic people too, so
    it overlaps the Hispanic share.)"""
    vals = [shares.get(k) for k in RACE_SHARES]
    if any(v is None for v in vals):
        return None
    return max(0.0, round_half_away(100 - sum(vals), 2))


def read_saipe(path):
    text = read_text(path, "utf-8-sig")
    lines = text.splitlines()
    start = next(i for i, l in enumerate(lines) if l.startswith("FIPS_Code"))
    out = {}
    for row in csv.DictReader(io.StringIO("\n".join(lines[start:]))):
        code = row["FIPS_Code"].strip().zfill(5)
        out[code] = {"poverty": num(row.get("PCTPOVALL_2021")),
                     "income_median": num(row.get("MEDHHINC_2021"))}
    return out


def read_ers_income(path):
    """ACS 2017-2021 median household income and poverty rate (used where SAIPE has none)."""
    out = {}
    with io.StringIO(read_text(path, "utf-8-sig")) as f:
        for row in csv.DictReader(f):
            pov = num(row.get("Poverty_Rate_ACS"))
            out[row["FIPS"].strip().zfill(5)] = {
                "poverty": round_half_away(pov, 1) if pov is not None else None,
                "income_median": num(row.get("Median_HH_Inc_ACS")),
            }
    return out


def read_laus(path):
    out = {}
    for row in csv.reader(io.StringIO(read_text(path, "utf-8-sig"))):
        if not row or not row[0].startswith("CN") or len(row) < 10:
            continue
        code = row[1].strip().zfill(2) + row[2].strip().zfill(3)
        out[code] = num(row[9])
    return out


def read_rucc(path):
    out = {}
    for row in csv.DictReader(io.StringIO(read_text(path, "cp1252"))):
        v = num(row.get("RUCC_2023"))
        out[row["FIPS"].strip().zfill(5)] = int(v) if v is not None else None
    return out


def read_nri(path):
    out = {}
    for row in csv.DictReader(io.StringIO(read_text(path, "utf-8-sig"))):
        out[row["STCOFIPS"].strip().zfill(5)] = num(row.get("RISK_SCORE"))
    return out


# The hazards of the FEMA table (its prefix → the name shown), in the order listed.
NRI_HAZARDS = [("CFLD", "Coastal flooding"), ("ERQK", "Earthquake"), ("HRCN", "Hurricane"),
               ("RFLD", "Riverine flooding"), ("TRND", "Tornado"), ("WFIR", "Wildfire"),
               ("WNTW", "Winter weather")]
HIGH_RATINGS = {"Relatively High", "Very High"}


def read_nri_hazards(path):
    """County code → the hazards FEMA rates relatively or very high there, joined by ", "
    (the empty text when none is); a county whose every rating is missing has none listed."""
    out = {}
    with gzip.open(path, "rt", encoding="utf-8-sig", newline="") as f:
        for row in csv.DictReader(f):
            ratings = [(name, (row.get(prefix + "_RISKR") or "").strip()) for prefix, name in NRI_HAZARDS]
            if not any(r for _, r in ratings):
                continue
            out[row["STCOFIPS"].strip().zfill(5)] = ", ".join(n for n, r in ratings if r in HIGH_RATINGS)
    return out


def read_nass(path):
    """State name → 2017 farm real estate value per acre."""
    out = {}
    text = read_text(path, "latin-1").replace("\r\n", "\n").replace("\r", "\n")
    year_col = None
    for row in csv.reader(io.StringIO(text)):
        if len(row) < 3:
            continue
        if row[1] == "h" and row[2].startswith("Region"):
            year_col = row.index("2017")
        elif row[1] == "d" and year_col is not None and row[2].startswith("  "):
            name = re.sub(r"\s*\d+/$", "", row[2].strip())
            out[name] = num(row[year_col])
    return out


def read_elections(path):
    """(county code, year) → {name: (rep votes, dem votes, total votes)} for 2000-2020, where
    name is the county name the row gives (rows under one code may name different places)."""
    with gzip.open(path, "rt", encoding="utf-8") as f:
        reader = csv.reader(f)
        header = next(reader)
        rows = list(reader)
    i_year, i_code, i_party = header.index("year"), header.index("county_fips"), header.index("party")
    i_votes, i_total, i_mode = header.index("candidatevotes"), header.index("totalvotes"), header.index("mode")
    i_name = header.index("county_name")
    # Per county and year: TOTAL rows when there are any, else the sum of the vote modes.
    has_total = {(r[i_code], r[i_year]) for r in rows if r[i_mode] == "TOTAL"}
    votes = {}
    totals = {}
    for r in rows:
        code = r[i_code]
        if code in ("NA", ""):
            continue
        if r[i_mode] != "TOTAL" and (code, r[i_year]) in has_total:
            continue
        key = (code.zfill(5), int(r[i_year]), r[i_name])
        v = int(num(r[i_votes]) or 0)
        party = r[i_party]
        acc = votes.setdefault(key, [0, 0, 0])
        if party == "REPUBLICAN":
            acc[0] += v
        elif party == "DEMOCRAT":
            acc[1] += v
        acc[2] += v
        totals[key] = max(totals.get(key, 0), int(num(r[i_total]) or 0))
    out = {}
    for key in sorted(votes):
        rep, dem, cand = votes[key]
        total = max(totals.get(key, 0), cand)
        if total > 0:
            out.setdefault(key[:2], {})[key[2]] = (rep, dem, total)
    return out


NAME_WORDS = re.compile(r"\b(CITY AND BOROUGH|CENSUS AREA|PLANNING REGION|MUNICIPALITY|MUNICIPIO|"
                        r"BOROUGH|COUNTY|PARISH|CITY)\b")


def county_name_key(name):
    """A county name reduced for comparing tables: ASCII capitals, "Saint" as "St", without the
    word for county (or "city") and without blanks and punctuation ("St. Louis County" and
    "SAINT LOUIS" agree, "LaSalle Parish" and "LA SALLE" too)."""
    t = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode().upper()
    t = re.sub(r"\bSAINT\b", "ST", t)
    t = NAME_WORDS.sub(" ", t)
    return re.sub(r"[^A-Z0-9]", "", t)


NOAA_SPECIAL = {-9999: None, -8888: None, -6666: None, -5555: None, -7777: 0}
NOAA_VALUE = re.compile(r"(-?\d+)([A-Z]?)")


def read_noaa_values(path, scale):
    """Station id → list of values (monthly files: 12; annual files: 1), scaled; no stations
    when the file is missing."""
    out = {}
    if path is None:
        return out
    with open(path, encoding="latin-1") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 2:
                continue
            vals = []
            for tok in parts[1:]:
                m = NOAA_VALUE.fullmatch(tok)
                if not m:
                    vals.append(None)
                    continue
                v = int(m.group(1))
                if v in NOAA_SPECIAL:
                    v = NOAA_SPECIAL[v]
                vals.append(None if v is None else v / scale)
            out[parts[0]] = vals
    return out


def read_stations(path):
    """Station id → (lat, lng, state, elevation in metres or None) from the fixed-column inventory."""
    out = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            if len(line) < 40:
                continue
            elev = float(line[31:37])
            out[line[0:11]] = (float(line[12:20]), float(line[21:30]), line[38:40].strip(),
                               None if elev <= NOAA_MISSING_ELEVATION else elev)
    return out


def read_places(path):
    out = {}
    for row in gazetteer_rows(path):
        out[row["GEOID"]] = {
            "state": row["USPS"],
            "name": place_name(row["NAME"], row["LSAD"]),
            "lat": num(row["INTPTLAT"]),
            "lng": num(row["INTPTLONG"]),
        }
    return out


def read_crosswalk(path):
    out = {}
    with io.StringIO(read_text(path, "utf-8-sig")) as f:
        for row in csv.DictReader(f):
            out.setdefault(row["Place GEOID"].strip(), []).append(row["County GEOID"].strip().zfill(5))
    return out


# ---------------------------------------------------------------------------------------------
# Counties without the public tables: the boundary atlas


def atlas_polygons(path):
    """Geometry id → (name, polygons) of the us-atlas topology's counties, in degrees; a polygon
    is a list of rings (the outer ring first), a ring a list of (lng, lat) points."""
    topo = json.loads(read_text(path))
    sx, sy = topo["transform"]["scale"]
    tx, ty = topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, y * sy + ty))
        arcs.append(pts)

    def ring(refs):
        pts = []
        for r in refs:
            a = arcs[r] if r >= 0 else list(reversed(arcs[~r]))
            pts.extend(a if not pts else a[1:])
        if len(pts) > 1 and pts[0] == pts[-1]:
            pts = pts[:-1]
        return pts

    out = {}
    for g in topo["objects"]["counties"]["geometries"]:
        if "id" not in g:
            continue
        polys = g["arcs"] if g["type"] == "MultiPolygon" else [g["arcs"]] if g["type"] == "Polygon" else []
        out[str(g["id"]).zfill(5)] = (g.get("properties", {}).get("name"),
                                      [[ring(r) for r in poly] for poly in polys])
    return out


def ring_area_sq_mi(pts):
    """Planar area of a ring in square miles (degrees scaled at the ring's mean latitude)."""
    if len(pts) < 3:
        return 0.0
    lat0 = sum(p[1] for p in pts) / len(pts)
    kx = 69.17 * math.cos(math.radians(lat0))
    s = 0.0
    for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]):
        s += (x1 * kx) * (y2 * 69.0) - (x2 * kx) * (y1 * 69.0)
    return abs(s) / 2


def polygon_area_sq_mi(poly):
    return ring_area_sq_mi(poly[0]) - sum(ring_area_sq_mi(h) for h in poly[1:])


def inside_polygon(lng, lat, poly):
    """Whether a point lies inside a polygon (even-odd over its rings, so holes are outside)."""
    inside = False
    for pts in poly:
        j = len(pts) - 1
        for i in range(len(pts)):
            (xi, yi), (xj, yj) = pts[i], pts[j]
            if (yi > lat) != (yj > lat) and lng < xi + (lat - yi) * (xj - xi) / (yj - yi):
                inside = not inside
            j = i
    return inside


def interior_point(poly):
    """A point inside a polygon: the mean of its outer ring's points when that lies inside, else
    the middle of the widest stretch of the polygon along the parallel through that mean."""
    outer = poly[0]
    lng = sum(p[0] for p in outer) / len(outer)
    lat = sum(p[1] for p in outer) / len(outer)
    if inside_polygon(lng, lat, poly):
        return lat, lng
    crossings = []
    for pts in poly:
        for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]):
            if (y1 > lat) != (y2 > lat):
                crossings.append(x1 + (lat - y1) * (x2 - x1) / (y2 - y1))
    crossings.sort()
    spans = [(b - a, (a + b) / 2) for a, b in zip(crossings[0::2], crossings[1::2])]
    if not spans:
        return lat, lng
    return lat, max(spans)[1]


def atlas_counties(path):
    """Counties of the us-atlas topology (unprojected): code, name, a reference point (the
    mean of the largest outer ring's points) and the land area from the planar rings."""
    out = {}
    for geo, (name, polys) in atlas_polygons(path).items():
        best, area = None, 0.0
        for poly in polys:
            a = ring_area_sq_mi(poly[0])
            area += polygon_area_sq_mi(poly)
            if best is None or a > best[0]:
                best = (a, poly[0])
        if best is None:
            continue
        pts = best[1]
        out[geo] = {
            "name": name,
            "lat": round_half_away(sum(p[1] for p in pts) / len(pts), 6),
            "lng": round_half_away(sum(p[0] for p in pts) / len(pts), 6),
            "area_sq_mi": round_half_away(area, 3),
        }
    return out


def county_shapes(path, reconcile):
    """Pack code → polygons, for the counties whose atlas geometry is the county itself (its
    own code, or an alias the reconciliation marks exact). Codes drawn with another county's
    old outline (Connecticut's planning regions, the Valdez-Cordova split) have none."""
    alias = {a["geometry"]: a for a in reconcile.get("aliases", [])}
    out = {}
    for geo, (_, polys) in sorted(atlas_polygons(path).items()):
        a = alias.get(geo)
        if a is not None and not a.get("exact"):
            continue
        out[a["code"] if a else geo] = polys
    return out


# ---------------------------------------------------------------------------------------------
# The pack


class Pack:
    def __init__(self):
        self.counties = {}   # code → column → value
        self.cities = []     # rows
        self.elections = []  # rows
        self.sources = []    # rows
        self.states = {}     # abbr → column → value
        self.notes = []      # printed on stderr
        self.column_sources = {}  # column → source ids, in the order they were given
        self.column_years = {}    # column → the years its figures describe
        self.retrieved = {}  # source id → date of the copy, from its SOURCE.md


def provide(pack, columns, source_id, years=None):
    """Records that columns of `counties` take their figures (or part of them) from a source;
    a source the build did not read is not recorded. A source the pack column list does not give
    the column is a fault of the build (or of the list)."""
    for col in columns:
        if source_id not in COLUMN_SOURCE_IDS.get(col, []):
            raise ValueError(f"the pack column list gives {col} no source {source_id}")
    if source_id != MODEL_ID and not any(row[0] == source_id for row in pack.sources):
        return
    for col in columns:
        ids = pack.column_sources.setdefault(col, [])
        if source_id not in ids:
            ids.append(source_id)
        if years is not None:
            pack.column_years[col] = years if col not in pack.column_years else pack.column_years[col] + "; " + years


def code_changes(reconcile):
    """Old code → current code for the one-to-one changes (renames and merges)."""
    out = {}
    for c in reconcile.get("code_changes", []):
        if len(c.get("to", [])) == 1 and c.get("kind") in ("renamed", "merged"):
            out[c["from"]] = c["to"][0]
    return out


def remap(table, changes, valid):
    """Moves rows of an older table onto current codes; rows of codes that were split or
    replaced by several are dropped (their values don't carry over)."""
    out = {}
    for code, v in table.items():
        code = changes.get(code, code)
        if code in valid and code not in out:
            out[code] = v
    return out


SOURCES = {
    "census-gazetteer-2025": ("U.S. Census Bureau, 2025 Gazetteer Files (counties and places)",
                              "https://www.census.gov/geographies/reference-files/time-series/geo/gazetteer-files.html",
                              "Public domain (U.S. government work)",
                              "County and place codes, names, internal points and land areas."),
    "acs5-2023-population-housing": ("U.S. Census Bureau, American Community Survey 5-year estimates 2019–2023 (B01003)",
                                     "https://www.census.gov/programs-surveys/acs",
                                     "Public domain (U.S. government work)",
                                     "Population of counties and places; density uses the gazetteer's land area."),
    "place-county-crosswalk": ("Place to county crosswalk (us_geo, from Census and USGS data)",
                               "https://github.com/bdurand/us_geo",
                               "MIT License, Copyright (c) 2019 Brian Durand",
                               "The county of each place; a place in several counties is put in the one whose internal point is nearest, a place missing from the crosswalk in the nearest county of its state."),
    "rucc-2023": ("USDA Economic Research Service, Rural-Urban Continuum Codes 2023",
                  "https://www.ers.usda.gov/data-products/rural-urban-continuum-codes/",
                  "Public domain (U.S. government work)",
                  "Rural-urban continuum code; with density it sets the settlement class."),
    "ers-poverty-saipe-2021": ("U.S. Census Bureau SAIPE 2021, as tabulated by USDA ERS",
                               "https://www.census.gov/programs-surveys/saipe.html",
                               "Public domain (U.S. government work)",
                               "Poverty rate and median household income (model-based estimates). Legacy Connecticut counties: no values for the planning regions."),
    "bls-laus-county-2022": ("U.S. Bureau of Labor Statistics, Local Area Unemployment Statistics, 2022 annual averages",
                             "https://www.bls.gov/lau/",
                             "Public domain (U.S. government work)",
                             "Unemployment rate. Legacy Connecticut counties: no values for the planning regions."),
    "ers-rural-atlas": ("USDA Economic Research Service, Atlas of Rural and Small-Town America (People)",
                        "https://www.ers.usda.gov/data-products/atlas-of-rural-and-small-town-america/",
                        "Public domain (U.S. government work)",
                        "Age and race/ethnicity shares from the 2020 Census. race_other is the non-Hispanic "
                        "remainder: 100 minus the Hispanic, White, Black, Asian and Native American shares, "
                        "never below 0 (it holds Pacific Islanders, other races and two or more races; the "
                        "table has no Pacific Islander share of its own). ACS 2017-2021 median household "
                        "income and poverty rate where SAIPE has no figure (Puerto Rico, Kalawao)."),
    "fema-nri-counties-composite": ("FEMA National Risk Index, county composite risk score (v1.x)",
                                    "https://hazards.fema.gov/nri/",
                                    "Public domain (U.S. government work)",
                                    "Disaster score: national percentile of the composite risk score, lower risk scoring higher."),
    "medsl-county-president-2000-2020": ("MIT Election Data and Science Lab, County Presidential Election Returns 2000–2020",
                                         "https://doi.org/10.7910/DVN/VOQCHQ",
                                         "CC0 1.0",
                                         "Presidential vote shares and the 2020 margin. A returns row counts only "
                                         "when its county name is the name of the county its code stands for; "
                                         "Alaska reports by state house district and Connecticut by legacy "
                                         "county: no county values there."),
    "nass-land-values-1997-2017": ("USDA National Agricultural Statistics Service, Land Values 2017 Summary",
                                   "https://www.nass.usda.gov/",
                                   "Public domain (U.S. government work)",
                                   "State average farm real estate value per acre, 2017; the anchor of the modelled land cost (no Alaska, Hawaii or DC)."),
    "noaa-normals-1981-2010": ("NOAA National Centers for Environmental Information, 1981–2010 U.S. Climate Normals",
                               "https://www.ncei.noaa.gov/products/land-based-station/us-climate-normals",
                               "Public domain (U.S. government work)",
                               "Station normals (a point value, not a county average), per figure of the "
                               "station nearest to where the county's people live (the population-weighted "
                               "mean of its places, when inside the county; else a point on its largest "
                               "piece of land): stations inside the county first, then others within 100 km."),
    "fema-nri-counties-hazards-2021": ("FEMA National Risk Index, November 2021 release, county hazard ratings",
                                       "https://hazards.fema.gov/nri/",
                                       "Public domain (U.S. government work)",
                                       "hazards lists, of seven hazards (coastal flooding, earthquake, "
                                       "hurricane, riverine flooding, tornado, wildfire, winter weather), those "
                                       "FEMA rates relatively or very high in the county; the other eleven FEMA "
                                       "hazards are not in this table, so a list never names them."),
}
SOURCE_FOLDERS = {
    "census-gazetteer-2025": "census-gazetteer-2025",
    "acs5-2023-population-housing": "acs5-2023-population-housing",
    "place-county-crosswalk": "place-county-crosswalk",
    "rucc-2023": "rucc-2023",
    "ers-poverty-saipe-2021": "ers-poverty-saipe-2021",
    "bls-laus-county-2022": "bls-laus-county-2022",
    "ers-rural-atlas": "ers-rural-atlas",
    "fema-nri-counties-composite": "fema-nri-counties-composite",
    "medsl-county-president-2000-2020": "medsl-county-president-2000-2020",
    "nass-land-values-1997-2017": "nass-land-values-1997-2017",
    "noaa-normals-1981-2010": "noaa-normals-1981-2010-stations",
    "fema-nri-counties-hazards-2021": "fema-nri-counties-hazards-2021",
}

MODEL_NOTE = (
    "Modelled estimates, not measurements: land_cost_per_acre (the state's 2017 USDA NASS farm "
    "real estate value per acre scaled by county population density), home_value and "
    "rent_median (no table here gives either: median household income times 2.2 to 6 by "
    "population density, and rent from that value; a crude model that knows nothing of local "
    "housing markets, so it is far off where homes are dear or cheap for the income: Los Angeles "
    "comes out at about half its real level), solar_kwh_m2_day (from latitude and rainfall). "
    "score_land and score_solar are computed from them, and score_overall from those. Zoning "
    "rules are not researched in this pack: every status is \"unknown\".")
MODEL_ONLY_NOTE = (
    "Modelled estimates only: this pack was built without the public county tables. Codes, "
    "names, reference points and areas come from the boundary atlas; every other figure is "
    "empty or a modelled estimate.")


def used(pack, source_id):
    """Cites a source once, with the date of its copy."""
    if any(row[0] == source_id for row in pack.sources):
        return
    name, url, lic, note = SOURCES[source_id]
    pack.sources.append((source_id, name, url, lic, note, pack.retrieved.get(source_id)))


ISO_DATE = re.compile(r"\b(\d{4}-\d{2}-\d{2})\b")
RETRIEVED_LINE = re.compile(r"^\W*retrieved(?: at| on)?\W*(\d{4}-\d{2}-\d{2})", re.I | re.M)
COMMIT = re.compile(r"\b[0-9a-f]{40}\b")
YEAR_IN_PARENS = re.compile(r"\([^)]*?\b((?:19|20)\d{2})\b")


def copy_statement(text):
    """The part of a SOURCE.md that says where the files were copied from: its "Copied from"
    section, or the "Copied from" bullet with the bullets indented under it."""
    m = re.search(r"^##\s*Copied from\s*$(.*?)(?=^##\s|\Z)", text, re.M | re.S | re.I)
    if m:
        return m.group(1)
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if "copied from" in line.lower():
            out = [line]
            for nxt in lines[i + 1:]:
                if not nxt.startswith("  "):
                    break
                out.append(nxt)
            return "\n".join(out)
        if line.strip().lower() == "provenance:":
            out = []
            for nxt in lines[i + 1:]:
                if not nxt.strip():
                    break
                out.append(nxt)
            return "\n".join(out)
    return ""


def snapshot_dates(texts):
    """Folder → the date of the copy its SOURCE.md describes: a "Retrieved" date when the file
    gives one; else the latest date its copy statement gives (the copied commit's date, or the
    date its files last changed there); else the latest date another SOURCE.md gives for the same
    commit; else a year the copy statement gives in parentheses. Folders with none are left out."""
    commit_dates = {}
    for text in texts.values():
        for line in text.splitlines():
            dates = ISO_DATE.findall(line)
            for commit in COMMIT.findall(line):
                if dates:
                    commit_dates[commit] = max(dates + [commit_dates.get(commit, "")])
    out = {}
    for folder, text in sorted(texts.items()):
        m = RETRIEVED_LINE.search(text)
        statement = copy_statement(text)
        dates = ISO_DATE.findall(statement)
        known = [commit_dates[c] for c in COMMIT.findall(statement) if c in commit_dates]
        years = YEAR_IN_PARENS.findall(statement)
        if m:
            out[folder] = m.group(1)
        elif dates:
            out[folder] = max(dates)
        elif known:
            out[folder] = max(known)
        elif years:
            out[folder] = max(years)
    return out


def read_source_notes(data):
    """Folder → the text of its SOURCE.md, for every folder of the data directory that has one."""
    texts = {}
    for folder in sorted(os.listdir(data)):
        p = os.path.join(data, folder, "SOURCE.md")
        if os.path.isfile(p):
            texts[folder] = read_text(p)
    return texts


def build_from_tables(pack, data, reconcile, atlas_path=None):
    changes = code_changes(reconcile)
    dates = snapshot_dates(read_source_notes(data))
    pack.retrieved = {sid: dates[folder] for sid, folder in SOURCE_FOLDERS.items() if folder in dates}
    gaz = read_gazetteer_counties(data_path(data, "census-gazetteer-2025", "2025_Gaz_counties_national.txt"))
    used(pack, "census-gazetteer-2025")
    valid = set(gaz)
    for code, g in gaz.items():
        pack.counties[code] = {
            "fips": code, "state": g["state"], "full_name": g["full_name"],
            "name": short_county_name(g["full_name"]), "lat": g["lat"], "lng": g["lng"],
            "area_sq_mi": g["area_sq_mi"],
        }

    def load(source_id, filename, reader, *args):
        p = data_path(data, SOURCE_FOLDERS[source_id], filename)
        if p is None:
            pack.notes.append(f"{source_id}: missing, its columns stay empty")
            return {}
        used(pack, source_id)
        return remap(reader(p, *args), changes, valid)

    acs = load("acs5-2023-population-housing", "acs5_2023_B01003_B25001_county.json", read_acs, "county")
    rucc = load("rucc-2023", "Ruralurbancontinuumcodes2023.csv", read_rucc)
    saipe = load("ers-poverty-saipe-2021", "PovertyEstimates.csv", read_saipe)
    laus = load("bls-laus-county-2022", "laucnty22.csv", read_laus)
    people = load("ers-rural-atlas", "People.csv", read_people)
    acs_income = load("ers-rural-atlas", "Income.csv", read_ers_income)
    nri = load("fema-nri-counties-composite", "NRI_Table_Counties_composite.csv", read_nri)
    hazards = load("fema-nri-counties-hazards-2021", "NRI_Table_Counties_7hazards.csv.gz", read_nri_hazards)

    nass_path = data_path(data, SOURCE_FOLDERS["nass-land-values-1997-2017"],
                          "nass_farm_real_estate_value_per_acre_1997_2017.csv")
    nass = {}
    if nass_path:
        used(pack, "nass-land-values-1997-2017")
        nass = read_nass(nass_path)
    state_names = {abbr: name for _, abbr, name, _ in content.STATES}

    acs_income_used = False
    for code, c in pack.counties.items():
        pop = acs.get(code)
        c["population"] = pop
        area = c["area_sq_mi"]
        c["pop_density"] = round_half_away(pop / area, 1) if pop is not None and area else None
        c["rucc"] = rucc.get(code)
        c["settlement"] = settlement(c["pop_density"], pop, c["rucc"])
        # SAIPE first, figure by figure; the ERS table's ACS figures where SAIPE has no row
        # or a blank cell (Puerto Rico, Kalawao).
        for col in ("poverty", "income_median"):
            c[col] = saipe.get(code, {}).get(col)
            if c[col] is None:
                c[col] = acs_income.get(code, {}).get(col)
                acs_income_used |= c[col] is not None
        c["unemployment"] = laus.get(code)
        c.update(people.get(code, {}))
        # The shares are Census 2020 counts, so that is their year (the population is ACS's).
        c["demo_year"] = CENSUS_YEAR if c.get("race_white") is not None or c.get("age_under18") is not None else None
        c["nri_risk"] = nri.get(code)
        c["hazards"] = hazards.get(code)
        c["land_cost_per_acre"] = model_land(nass.get(state_names.get(c["state"])), c["pop_density"])
        c["home_value"] = model_home_value(c["income_median"], c["pop_density"])
        c["rent_median"] = model_rent(c["home_value"])

    provide(pack, IDENTITY_COLUMNS, "census-gazetteer-2025", "2025")
    provide(pack, ["population"], "acs5-2023-population-housing", "2019-2023")
    provide(pack, ["pop_density"], "acs5-2023-population-housing", "2019-2023")
    provide(pack, ["pop_density"], "census-gazetteer-2025")
    provide(pack, ["rucc"], "rucc-2023", "2023")
    provide(pack, ["settlement"], "rucc-2023", "2023")
    provide(pack, ["poverty", "income_median"], "ers-poverty-saipe-2021", "2021")
    if acs_income_used:
        provide(pack, ["poverty", "income_median"], "ers-rural-atlas", "2017-2021 where SAIPE has none")
    provide(pack, ["unemployment"], "bls-laus-county-2022", "2022")
    provide(pack, ["age_under18", "age_18_64", "age_65plus", "demo_year"] + RACE_SHARES + ["race_other"],
            "ers-rural-atlas", str(CENSUS_YEAR))
    provide(pack, ["hazards"], "fema-nri-counties-hazards-2021", "2021")
    provide(pack, ["land_cost_per_acre"], MODEL_ID)
    provide(pack, ["land_cost_per_acre"], "nass-land-values-1997-2017", "2017")
    for col in ("home_value", "rent_median"):
        provide(pack, [col], MODEL_ID)
        for sid in pack.column_sources.get("income_median", []):
            provide(pack, [col], sid)
    # Density (population over land area) places settlements and scales the land, home and
    # rent estimates.
    for sid in pack.column_sources.get("pop_density", []):
        provide(pack, ["settlement", "land_cost_per_acre", "home_value", "rent_median"], sid)

    # Elections: every year per county, the 2020 shares and margin on the county.
    el_path = data_path(data, SOURCE_FOLDERS["medsl-county-president-2000-2020"], "countypres_2000-2020.csv.gz")
    if el_path:
        used(pack, "medsl-county-president-2000-2020")
        add_elections(pack, read_elections(el_path), changes, valid)
        provide(pack, ["pres_rep_pct", "pres_dem_pct", "pres_year", "lean"], "medsl-county-president-2000-2020")
    else:
        pack.notes.append("medsl-county-president-2000-2020: missing, no election results")

    shapes = {}
    if atlas_path:
        shapes = county_shapes(atlas_path, reconcile)
        pack.sources.append(atlas_source_row("County outlines, for the point on each county's largest piece of land "
                                             "and the stations inside it that its climate figures are taken from."))
    else:
        pack.notes.append("us-atlas: missing, climate stations are found from the gazetteer's internal points")
    add_cities(pack, data, valid, acs_places=True)
    add_climate(pack, data, shapes)


def add_elections(pack, returns, changes, valid):
    """Election rows of the counties: a returns row counts only when the county name it gives
    agrees with the pack's county for its code (Alaska's returns come by state house district,
    and some district numbers look like borough codes). Dropped rows are counted on stderr."""
    merged = {}
    dropped = {}
    for (code, year) in sorted(returns):
        current = changes.get(code, code)
        for name, (rep, dem, total) in sorted(returns[(code, year)].items()):
            if current not in valid:
                continue
            if county_name_key(name) != county_name_key(pack.counties[current]["name"]):
                dropped[pack.counties[current]["state"]] = dropped.get(pack.counties[current]["state"], 0) + 1
                continue
            acc = merged.setdefault((current, year), [0, 0, 0])
            acc[0] += rep
            acc[1] += dem
            acc[2] += total
    for state in sorted(dropped):
        pack.notes.append(f"medsl-county-president-2000-2020: {dropped[state]} returns rows in {state} "
                          "dropped: their county name is not the county of their code")
    for (code, year) in sorted(merged):
        rep, dem, total = merged[(code, year)]
        pack.elections.append((code, year, round_half_away(rep / total, 6), round_half_away(dem / total, 6),
                               rep, dem, total))
        if year == PRES_YEAR:
            c = pack.counties[code]
            c["pres_rep_pct"] = round_half_away(100 * rep / total, 2)
            c["pres_dem_pct"] = round_half_away(100 * dem / total, 2)
            c["pres_year"] = PRES_YEAR
            c["lean"] = lean_text(100 * rep / total, 100 * dem / total)


def add_climate(pack, data, shapes):
    """Climate normals of the counties: per figure the first station with complete values, in
    the order of station_order."""
    folder = SOURCE_FOLDERS["noaa-normals-1981-2010"]
    st_path = data_path(data, folder, "allstations.txt")
    if st_path is None:
        pack.notes.append("noaa-normals-1981-2010: missing, no climate normals")
        return
    used(pack, "noaa-normals-1981-2010")
    stations = read_stations(st_path)
    figures = {
        "tmin": read_noaa_values(data_path(data, folder, "mly-tmin-normal.txt"), 10.0),
        "tmax": read_noaa_values(data_path(data, folder, "mly-tmax-normal.txt"), 10.0),
        "tavg": read_noaa_values(data_path(data, folder, "ann-tavg-normal.txt"), 10.0),
        "prcp": read_noaa_values(data_path(data, folder, "ann-prcp-normal.txt"), 100.0),
        "snow": read_noaa_values(data_path(data, folder, "ann-snow-normal.txt"), 10.0),
    }
    us_codes = {abbr for _, abbr, _, _ in content.STATES}
    grid = StationGrid([(sid, lat, lng) for sid, (lat, lng, st, _) in sorted(stations.items()) if st in us_codes])

    def complete(vals, n):
        return vals is not None and len(vals) >= n and all(v is not None for v in vals[:n])

    people_at = population_centres(pack.cities)
    for code in sorted(pack.counties):
        c = pack.counties[code]
        polys = shapes.get(code)
        point = land_point(polys, people_at.get(code), c.get("lat"), c.get("lng"))
        if point is None:
            continue
        near = station_order(grid, point, polys)

        chosen = {}

        def first(fig, n):
            for sid in near:
                vals = figures[fig].get(sid)
                if complete(vals, n):
                    chosen[fig] = sid
                    return vals
            return None

        tmin, tmax = first("tmin", 12), first("tmax", 12)
        tavg, prcp, snow = first("tavg", 1), first("prcp", 1), first("snow", 1)
        # The station the temperatures come from (the mean's, else the lows', else the highs'),
        # else the rainfall's: where those figures were measured.
        for fig in ("tavg", "tmin", "tmax", "prcp"):
            if fig in chosen:
                elev = stations[chosen[fig]][3]
                if elev is not None:
                    c["elevation_m"] = elev
                break
        if tmin:
            c["temp_min_f"] = round_half_away(min(tmin[:12]), 1)
            c["freeze_months"] = sum(1 for v in tmin[:12] if v < 32.0)
        if tmax:
            c["temp_max_f"] = round_half_away(max(tmax[:12]), 1)
        if tavg:
            c["temp_mean_f"] = round_half_away(tavg[0], 1)
        if prcp:
            c["rainfall_in"] = round_half_away(prcp[0], 2)
        if snow:
            c["snowfall_in"] = round_half_away(snow[0], 1)
        if tmin or tmax or tavg or prcp or snow:
            c["climate_source"] = CLIMATE_SOURCE
    provide(pack, CLIMATE_COLUMNS, "noaa-normals-1981-2010", "1981-2010")


# How the climate figures were chosen, as the counties' climate_source says it.
CLIMATE_SOURCE = ("noaa-normals-1981-2010: per figure, the station nearest to where the county's people "
                  "live (else to its largest piece of land), inside the county first, else within 100 km; "
                  "solar modelled")
CLIMATE_COLUMNS = ["temp_min_f", "freeze_months", "temp_max_f", "temp_mean_f", "rainfall_in",
                   "snowfall_in", "elevation_m"]
# What a column's figure is, where its name alone would mislead.
COLUMN_NOTES = {"elevation_m": "weather-station elevation, not the county's mean ground"}
# The station inventory marks an unknown elevation as -999.9.
NOAA_MISSING_ELEVATION = -999.0
STATION_REACH_KM = 100.0


def wrap_lng(lng):
    """A longitude in -180…180."""
    return (lng + 180.0) % 360.0 - 180.0


def population_centres(cities):
    """County code → (lat, lng), the population-weighted mean of its places with people."""
    sums = {}
    for _, _, code, pop, lat, lng, _, _ in cities:
        if not pop or lat is None or lng is None:
            continue
        acc = sums.setdefault(code, [0.0, 0.0, 0.0, lng])
        acc[0] += pop
        acc[1] += pop * lat
        # Longitudes as offsets from the county's first place, so a county across the 180th
        # meridian averages the short way round.
        acc[2] += pop * wrap_lng(lng - acc[3])
    return {code: (la / w, wrap_lng(ref + lo / w)) for code, (w, la, lo, ref) in sums.items()}


def land_point(polys, people_at, lat, lng):
    """The point the county's stations are measured from: where its people live (the weighted
    mean of its places) when that lies inside the county; else a point inside its largest piece
    of land when its outline is known; else its reference point (lat, lng)."""
    if polys and people_at and any(inside_polygon(people_at[1], people_at[0], p) for p in polys):
        return people_at
    if polys:
        return interior_point(max(polys, key=polygon_area_sq_mi))
    if lat is None or lng is None:
        return None
    return lat, lng


class StationGrid:
    """Stations in 1-degree cells, for the stations near a point or inside a box."""

    def __init__(self, stations):
        self.cells = {}
        for sid, lat, lng in stations:
            self.cells.setdefault((math.floor(lat), math.floor(wrap_lng(lng))), []).append((sid, lat, lng))

    def near(self, lat, lng):
        """Stations within about STATION_REACH_KM of a point (a superset), across the 180th meridian."""
        reach = min(180, math.ceil(1.0 / max(0.01, math.cos(math.radians(min(89.0, abs(lat)) + 1.0)))))
        la, lo = math.floor(lat), math.floor(wrap_lng(lng))
        for i in range(la - 1, la + 2):
            for j in range(lo - reach, lo + reach + 1):
                yield from self.cells.get((i, math.floor(wrap_lng(j + 0.5))), ())

    def within(self, polys):
        """Stations inside any of the polygons."""
        found = []
        for poly in polys:
            xs = [p[0] for p in poly[0]]
            ys = [p[1] for p in poly[0]]
            for i in range(math.floor(min(ys)), math.floor(max(ys)) + 1):
                for j in range(math.floor(min(xs)), math.floor(max(xs)) + 1):
                    for sid, lat, lng in self.cells.get((i, j), ()):
                        if inside_polygon(lng, lat, poly):
                            found.append((sid, lat, lng))
        return found


def km_between(lat1, lng1, lat2, lng2):
    """Equirectangular distance in km: exact enough within a few hundred km; across the 180th
    meridian the short way round."""
    kx = 111.2 * math.cos(math.radians((lat1 + lat2) / 2))
    dx, dy = wrap_lng(lng2 - lng1) * kx, (lat2 - lat1) * 111.2
    return math.hypot(dx, dy)


def station_order(grid, point, polys):
    """Station ids in the order they are tried: those inside the county, nearest first, then the
    others within STATION_REACH_KM of the point, nearest first (ties by id)."""
    lat, lng = point
    inside = {sid: km_between(lat, lng, a, b) for sid, a, b in (grid.within(polys) if polys else [])}
    outside = {}
    for sid, a, b in grid.near(lat, lng):
        d = km_between(lat, lng, a, b)
        if sid not in inside and d <= STATION_REACH_KM:
            outside[sid] = d
    return ([sid for _, sid in sorted((d, sid) for sid, d in inside.items())] +
            [sid for _, sid in sorted((d, sid) for sid, d in outside.items())])


def add_cities(pack, data, valid, acs_places):
    places_path = data_path(data, "census-gazetteer-2025", "2025_Gaz_place_national.txt")
    cw_path = data_path(data, "place-county-crosswalk", "place_counties.csv")
    if places_path is None or cw_path is None:
        pack.notes.append("places or place-county-crosswalk: missing, no cities")
        return
    used(pack, "place-county-crosswalk")
    places = read_places(places_path)
    crosswalk = read_crosswalk(cw_path)
    pop_path = data_path(data, "acs5-2023-population-housing", "acs5_2023_B01003_B25001_place.json")
    pops = read_acs(pop_path, "place") if pop_path else {}
    by_state = {}
    for code in sorted(pack.counties):
        by_state.setdefault(pack.counties[code]["state"], []).append(code)
    for geoid in sorted(places):
        p = places[geoid]
        candidates = [c for c in crosswalk.get(geoid, []) if c in valid]
        if not candidates and p["lat"] is not None:
            # Not in the crosswalk (consolidated cities, new places): the county of the
            # state whose reference point is nearest.
            candidates = [c for c in by_state.get(p["state"], []) if pack.counties[c]["lat"] is not None]
        if not candidates:
            continue
        if len(candidates) > 1 and p["lat"] is not None:
            candidates.sort(key=lambda c: (haversine_km(p["lat"], p["lng"], pack.counties[c]["lat"],
                                                        pack.counties[c]["lng"]), c))
        pack.cities.append((p["name"], p["state"], candidates[0], pops.get(geoid), p["lat"], p["lng"],
                            None, None))


ATLAS_COUNTY_WORD = {"LA": " Parish", "PR": " Municipio", "AK": "", "DC": ""}


def atlas_full_name(code, state, name):
    """A display name for an atlas county, which carries only the short name."""
    if state in ("VA", "MD", "MO") and int(code[2:]) >= 500:
        return name if name.endswith("City") else name + " city"
    return name + ATLAS_COUNTY_WORD.get(state, " County")


def build_from_atlas(pack, atlas_path, reconcile):
    """Counties from the boundary atlas when the public tables are absent: geometry codes are
    moved onto current codes (aliases); geometries of one code add up their areas and keep the
    reference point of the largest. Areas without a pack code are left out."""
    alias = {a["geometry"]: a for a in reconcile.get("aliases", [])}
    skip = {g["geometry"] for g in reconcile.get("geometry_without_code", [])}
    fips_to_abbr = {f: a for f, a, _, _ in content.STATES}
    atlas = atlas_counties(atlas_path)
    largest = {}
    for geo in sorted(atlas):
        g = atlas[geo]
        if geo in skip or geo[:2] not in fips_to_abbr or not g["name"]:
            continue
        a = alias.get(geo)
        code = a["code"] if a else geo
        state = fips_to_abbr[code[:2]]
        if code in pack.counties:
            c = pack.counties[code]
            c["area_sq_mi"] = round_half_away(c["area_sq_mi"] + g["area_sq_mi"], 3)
            if g["area_sq_mi"] > largest[code]:
                largest[code] = g["area_sq_mi"]
                c["lat"], c["lng"] = g["lat"], g["lng"]
            continue
        full = a["code_name"] if a and a.get("code_name") else atlas_full_name(code, state, g["name"])
        largest[code] = g["area_sq_mi"]
        pack.counties[code] = {
            "fips": code, "state": state, "name": short_county_name(full), "full_name": full,
            "lat": g["lat"], "lng": g["lng"], "area_sq_mi": g["area_sq_mi"],
        }
    pack.sources.append(atlas_source_row("County codes, names, reference points (mean of the outline) and areas "
                                         "(planar estimate from the outline)."))
    provide(pack, IDENTITY_COLUMNS, "us-atlas")
    for c in pack.counties.values():
        c["solar_kwh_m2_day"] = model_solar(c["lat"], None)
        c["climate_source"] = "solar modelled"


def atlas_source_row(note):
    """The sources row of the boundary atlas, which the build reads from the installed package."""
    return ("us-atlas", "us-atlas 3.0.1 (U.S. Census Bureau cartographic boundaries, 2017)",
            "https://github.com/topojson/us-atlas", "ISC License; boundary data public domain", note, built_at())


# Each part of the score and the column it is the national percentile of.
SCORE_INPUTS = {
    "score_land": "land_cost_per_acre",
    "score_water": "rainfall_in",
    "score_solar": "solar_kwh_m2_day",
    "score_hazard": "nri_risk",
    "score_community": "pop_density",
}
# Counted in no county column (the risk score only feeds score_hazard).
HAZARD_INPUT_SOURCE = "fema-nri-counties-composite"
# Columns the builder sets that hold no figure, so column_sources leaves them out: the rule
# statuses ("unknown": not researched) and climate_source, which itself says where the climate
# figures come from.
UNSOURCED_COLUMNS = ["thow_status", "composting_status", "climate_source"]


def finish_counties(pack):
    for c in pack.counties.values():
        if "solar_kwh_m2_day" not in c:
            c["solar_kwh_m2_day"] = model_solar(c.get("lat"), c.get("rainfall_in"))
            c.setdefault("climate_source", "solar modelled")
        c["thow_status"] = "unknown"
        c["composting_status"] = "unknown"
    provide(pack, ["solar_kwh_m2_day"], MODEL_ID)
    for sid in pack.column_sources.get("lat", []):
        provide(pack, ["solar_kwh_m2_day"], sid)
    if any(c.get("rainfall_in") is not None for c in pack.counties.values()):
        provide(pack, ["solar_kwh_m2_day"], "noaa-normals-1981-2010")

    codes = sorted(pack.counties)

    def col(name, f=lambda v: v):
        return {k: (f(pack.counties[k].get(name)) if pack.counties[k].get(name) is not None else None)
                for k in codes}

    scores = {
        "score_land": percentile_scores(col("land_cost_per_acre"), higher_is_better=False),
        "score_water": percentile_scores(col("rainfall_in", lambda v: min(v, WATER_CAP_IN)), higher_is_better=True),
        "score_solar": percentile_scores(col("solar_kwh_m2_day"), higher_is_better=True),
        "score_hazard": percentile_scores(col("nri_risk"), higher_is_better=False),
        "score_community": percentile_scores(col("pop_density"), higher_is_better=False),
    }
    for k in codes:
        c = pack.counties[k]
        c.pop("nri_risk", None)
        for part, values in scores.items():
            c[part] = values[k]
        # No rule is researched and no water tested: no figure for either (the blend counts
        # them a neutral 5); no table gives property tax.
        c["score_zoning"] = None
        c["score_pollution"] = None
        c["score_tax"] = None
        pop = c.get("population")
        ranked = pop is not None and pop >= MIN_RANKED_POPULATION and known_weight(c) >= MIN_KNOWN_WEIGHT
        c["score_overall"] = blend(c) if ranked else None
    for part, column in SCORE_INPUTS.items():
        ids = [HAZARD_INPUT_SOURCE] if column == "nri_risk" else pack.column_sources.get(column, [])
        for sid in ids:
            provide(pack, [part, "score_overall"], sid)


WATER_CAP_IN = 65.0


def finish_states(pack, modelled_only):
    by_state = {}
    for c in pack.counties.values():
        by_state.setdefault(c["state"], []).append(c)
    has_land = {c["state"] for c in pack.counties.values() if c.get("land_cost_per_acre") is not None}
    for fips, abbr, name, capital in content.STATES:
        counties = by_state.get(abbr, [])
        scored = [c for c in counties if c.get("score_overall") is not None]
        score = upper_median([c["score_overall"] for c in scored])
        wsum = sum(c["population"] for c in scored)
        weighted = round_half_away(sum(c["score_overall"] * c["population"] for c in scored) / wsum, 1) if wsum else None
        pops = [c["population"] for c in counties if c.get("population") is not None]
        word = content.COUNTY_WORDS.get(abbr, "counties")
        if counties:
            desc = f"{name}: {len(counties)} {word} in this pack"
            if pops and len(pops) == len(counties):
                desc += f", home to {sum(pops):,} people (ACS 2019–2023)"
            desc += (". County figures are modelled estimates; " if modelled_only else
                     ". County figures are from public data tables and marked estimates; ")
            desc += "zoning rules are not yet researched here."
        else:
            desc = f"{name}: no county figures in this pack yet."
        pack.states[abbr] = {
            "fips": fips, "abbr": abbr, "name": name, "solvane_score": score,
            "description": desc, "capital": capital,
            "land_source": "model" if abbr in has_land else None,
            "weighted_score": weighted,
        }


def write_tables(out_path, tables):
    """Writes a pack of SCHEMA's tables, each filled with its rows in `tables` (name to rows, in
    the order given), with INDEXES; through a temporary file beside it, so a failed run leaves no
    half pack."""
    out_dir = os.path.dirname(os.path.abspath(out_path))
    os.makedirs(out_dir, exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".pack-", suffix=".sqlite", dir=out_dir)
    os.close(fd)
    os.unlink(tmp)
    try:
        db = sqlite3.connect(tmp)
        db.execute("PRAGMA page_size = 4096")
        db.execute("PRAGMA journal_mode = OFF")
        for table, cols in SCHEMA.items():
            db.execute(f"CREATE TABLE {table} (" + ", ".join(f"{c} {t}" for c, t in cols) + ")")
        for table, rows in tables.items():
            n = len(SCHEMA[table])
            db.executemany(f"INSERT INTO {table} VALUES ({', '.join('?' * n)})", rows)
        for sql in INDEXES:
            db.execute(sql)
        db.commit()
        db.execute("VACUUM")
        db.close()
        os.replace(tmp, out_path)
    finally:
        if os.path.exists(tmp):
            os.unlink(tmp)


def write_pack(pack, out_path, meta):
    state_cols = [c for c, _ in STATE_COLUMNS]
    county_cols = [c for c, _ in COUNTY_COLUMNS]
    zoning = []
    for _, abbr, name, _ in content.STATES:
        for topic in content.ZONING_TOPICS:
            zoning.append((f"state:{abbr}", topic, "unknown", None,
                           "Not yet researched for this pack: call the county planning office.",
                           None, None, None, None, None, None, None, None))
    write_tables(out_path, {
        "meta": sorted(meta.items()),
        "states": [tuple(s.get(c) for c in state_cols)
                   for s in sorted(pack.states.values(), key=lambda s: s["abbr"])],
        "counties": [tuple(pack.counties[k].get(c) for c in county_cols) for k in sorted(pack.counties)],
        "cities": pack.cities,
        "zoning": zoning,
        "elections": pack.elections,
        "systems": [(i, n, cat, spec, float(p), None, ins, outs, d)
                    for i, n, cat, spec, p, ins, outs, d in content.SYSTEMS],
        "kvth_stages": content.STAGES,
        "sources": sorted(pack.sources),
    })


def compact_json(value):
    return json.dumps(value, sort_keys=True, separators=(",", ":"), ensure_ascii=False)


def filled_columns(pack):
    """Column → its source ids, for the county columns that hold a figure in some county."""
    out = {}
    for col, ids in pack.column_sources.items():
        if any(c.get(col) is not None for c in pack.counties.values()):
            out[col] = list(ids)
    return out


def weight_words():
    names = {"score_land": "land cost", "score_zoning": "rules and building code", "score_water": "water",
             "score_hazard": "natural hazards", "score_pollution": "water quality", "score_solar": "sun",
             "score_community": "room (low density)"}
    return ", ".join(f"{names[k]} {round(100 * w, 1):g}%" for k, w in SCORE_WEIGHTS.items())


SCORE_METHOD = (
    "Each part is a national percentile of its column on 0-10: p = (r + (t - 1) / 2) / (n - 1), where "
    "n is the number of counties with a figure, r the number with a lower figure and t the number with the "
    "same figure (ties share the middle rank; a lone figure scores 5); the score is 10 p, or 10 (1 - p) where "
    "lower is better, to one decimal. Parts: land cost (lower is better; a modelled estimate), rainfall "
    "capped at 65 in, modelled solar, FEMA NRI composite risk (lower is better), population density "
    "(lower is better). Rules and building code (no rule researched) and water quality (untested) have no "
    "figure (score_zoning and score_pollution are empty) and count a neutral 5 in the blend. No table gives "
    "property tax: it is left out of the score and its weight shared out over the other parts in proportion. "
    "The blend is the weighted mean of the parts a county has (" + "{weights}" + "; a missing part leaves the "
    "mean and the others are scaled up), to one decimal. Counties under 1,000 people are not ranked, nor are "
    "counties whose known parts (the neutral ones not counted) weigh under 40%. A state's score is the median "
    "of its ranked counties' scores, and for an even count the upper of the two middle values; "
    "weighted_score is the population-weighted mean. home_value and rent_median are crude modelled "
    "estimates (median household income times 2.2 to 6 by density, far off where housing is dear or cheap "
    "for the income) and take no part in the score.").replace("{weights}", weight_words())


def built_at():
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch and epoch.isdigit():
        import datetime
        return datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc).strftime("%Y-%m-%d")
    return EDITION_DATE


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("--data", help="folder of the public US county tables")
    ap.add_argument("--reconcile", help="county code reconciliation table (JSON)")
    ap.add_argument("--atlas", help="us-atlas counties-10m.json, used when --data is absent")
    args = ap.parse_args(argv)

    reconcile = {}
    if args.reconcile and os.path.exists(args.reconcile):
        reconcile = json.loads(read_text(args.reconcile))

    pack = Pack()
    data = args.data if args.data and os.path.isdir(args.data) else None
    atlas = args.atlas if args.atlas and os.path.exists(args.atlas) else None
    if data and data_path(data, "census-gazetteer-2025", "2025_Gaz_counties_national.txt"):
        build_from_tables(pack, data, reconcile, atlas)
        modelled_only = False
    else:
        if atlas is None:
            print("freepack: neither the public county tables nor the boundary atlas were found",
                  file=sys.stderr)
            return 1
        where = f" at {args.data}" if args.data else " (no --data folder given)"
        print(f"freepack: no public county tables{where}; building a pack of modelled "
              "values only (codes, names and areas from the boundary atlas)", file=sys.stderr)
        build_from_atlas(pack, atlas, reconcile)
        modelled_only = True
    finish_counties(pack)
    finish_states(pack, modelled_only)
    pack.sources.append((MODEL_ID, "Tarnwick modelled estimates", None, None,
                         MODEL_ONLY_NOTE if modelled_only else MODEL_NOTE, built_at()))
    for note in pack.notes:
        print("freepack: " + note, file=sys.stderr)

    columns = filled_columns(pack)
    meta = {
        "year": YEAR,
        "country": "US",
        "built_at": built_at(),
        "edition": "free",
        "data": "modelled" if modelled_only else "public+modelled",
        "score_weights": compact_json(SCORE_WEIGHTS),
        "score_neutral": json.dumps(sorted(NEUTRAL_WHEN_UNKNOWN & SCORE_WEIGHTS.keys())),
        "modelled_columns": json.dumps([c for c in MODELLED if c in columns]),
        "derived_from_modelled": json.dumps([c for c in DERIVED_FROM_MODELLED if c in columns]),
        "column_sources": compact_json(columns),
        "column_years": compact_json({c: y for c, y in pack.column_years.items() if c in columns}),
        "column_notes": compact_json({c: n for c, n in COLUMN_NOTES.items() if c in columns}),
        "score_method": SCORE_METHOD,
    }
    write_pack(pack, args.out, meta)
    print(f"freepack: wrote {args.out}: {len(pack.states)} states, {len(pack.counties)} counties, "
          f"{len(pack.cities)} cities", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
