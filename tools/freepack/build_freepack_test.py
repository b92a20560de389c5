"""Tests of the free pack builder: its rules, its readers, and whole builds on tiny inputs."""

import contextlib
import gzip
import io
import json
import os
import sqlite3
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_freepack as b  # noqa: E402
import content  # noqa: E402


class Rules(unittest.TestCase):
    def test_round_half_away(self):
        for x, want in [(2.25, 2.3), (2.24, 2.2), (-2.25, -2.3), (0.05, 0.1), (7.0, 7.0)]:
            self.assertEqual(b.round_half_away(x, 1), want, x)
        self.assertIsNone(b.round_half_away(None))

    def test_num(self):
        for text, want in [('"26,789     "', 26789.0), ("2.3     ", 2.3), ("", None), ("-", None),
                           ("(D)", None), ("abc", None), ("nan", None), ("-5", -5.0)]:
            self.assertEqual(b.num(text), want, text)

    def test_names(self):
        for full, short in [("Sevier County", "Sevier"), ("Acadia Parish", "Acadia"),
                            ("Bethel Census Area", "Bethel"), ("Juneau City and Borough", "Juneau"),
                            ("Capitol Planning Region", "Capitol"), ("Adjuntas Municipio", "Adjuntas"),
                            ("Richmond city", "Richmond city"), ("District of Columbia", "District of Columbia"),
                            ("Carson City", "Carson City")]:
            self.assertEqual(b.short_county_name(full), short)
        for name, lsad, want in [("Abbeville city", "25", "Abbeville"), ("Abanda CDP", "57", "Abanda"),
                                 ("Indianapolis city (balance)", "00", "Indianapolis"),
                                 ("Nashville-Davidson metropolitan government (balance)", "00", "Nashville-Davidson"),
                                 ("Lexington-Fayette urban county", "UC", "Lexington-Fayette"),
                                 ("Carson City", "00", "Carson City"), ("Guayama zona urbana", "62", "Guayama")]:
            self.assertEqual(b.place_name(name, lsad), want)

    def test_lean(self):
        for rep, dem, want in [(77.6, 20.0, "R+58"), (40.0, 55.2, "D+15"), (49.8, 50.1, "even"),
                               (50.6, 49.4, "R+1"), (None, 40.0, None)]:
            self.assertEqual(b.lean_text(rep, dem), want)

    def test_settlement(self):
        cases = [
            (3.0, 500, 1, "remote"),           # sparse even in a metro
            (3000.0, 900_000, 1, "megacity"),  # dense core county
            (900.0, 2_100_000, 1, "megacity"),  # two million people
            (3000.0, 900_000, 2, "urban"),     # dense but not in a 1-million metro
            (850.0, 50_000, 7, "urban"),
            (300.0, 50_000, 3, "suburban"),
            (100.0, 50_000, 2, "peri_urban"),
            (50.0, 50_000, 2, "rural"),        # metro county under 60
            (90.0, 20_000, 6, "peri_urban"),   # next to a metro, 80 or more
            (70.0, 20_000, 6, "rural"),
            (300.0, 20_000, 7, "rural"),       # not next to a metro
            (45.0, 10_000, None, "peri_urban"),  # no code: density bands
            (None, 10_000, 5, None),
        ]
        for density, pop, rucc, want in cases:
            self.assertEqual(b.settlement(density, pop, rucc), want, (density, pop, rucc))

    def test_percentiles_share_the_middle_rank(self):
        s = b.percentile_scores({"a": 1, "b": 2, "c": 2, "d": 3, "e": None}, higher_is_better=True)
        self.assertEqual(s, {"a": 0.0, "b": 5.0, "c": 5.0, "d": 10.0, "e": None})
        s = b.percentile_scores({"a": 1, "b": 3}, higher_is_better=False)
        self.assertEqual(s, {"a": 10.0, "b": 0.0})
        self.assertEqual(b.percentile_scores({"a": 4}, True), {"a": 5.0})
        self.assertEqual(b.percentile_scores({"a": None}, True), {"a": None})

    def test_blend(self):
        full = {k: 8.0 for k in b.SCORE_WEIGHTS}
        self.assertEqual(b.blend(full), 8.0)
        # Unknown rules and water count a neutral 5; other unknown parts leave the blend.
        parts = {"score_land": 10.0}
        w_land = b.SCORE_WEIGHTS["score_land"]
        w_neutral = b.SCORE_WEIGHTS["score_zoning"] + b.SCORE_WEIGHTS["score_pollution"]
        self.assertEqual(b.blend(parts), b.round_half_away((10 * w_land + 5 * w_neutral) / (w_land + w_neutral)))
        self.assertAlmostEqual(b.known_weight(parts), w_land)
        self.assertEqual(b.known_weight({"score_zoning": 5.0}), 0)
        self.assertAlmostEqual(sum(b.SCORE_WEIGHTS.values()), 1.0)

    def test_race_other_is_the_non_hispanic_remainder(self):
        shares = {"race_hispanic": 48.0, "race_white": 25.0, "race_black": 7.5, "race_asian": 14.7,
                  "race_native": 0.2}
        for change, want in [
            ({}, 4.6),                          # Los Angeles-like: the rest of 100
            ({"race_white": 30.0}, 0.0),        # shares over 100 by rounding: never below 0
            ({"race_native": None}, None),      # a share unknown: no remainder
        ]:
            self.assertEqual(b.race_remainder({**shares, **change}), want, change)

    def test_county_names_compare_across_tables(self):
        for a, c, same in [
            ("St. Louis County", "SAINT LOUIS", True),
            ("St. Louis County", "ST. LOUIS COUNTY", True),
            ("LaSalle Parish", "LA SALLE", True),
            ("Doña Ana County", "DONA ANA", True),
            ("Alexandria city", "ALEXANDRIA", True),      # Virginia cities before 2020
            ("Alexandria city", "ALEXANDRIA CITY", True),
            ("Aleutians East Borough", "DISTRICT 13", False),
            ("Anchorage Municipality", "DISTRICT 20", False),
            ("Kusilvak Census Area", "WADE HAMPTON", False),
        ]:
            self.assertEqual(b.county_name_key(a) == b.county_name_key(c), same, (a, c))

    def test_weights_are_the_ones_the_blend_uses(self):
        w = b.used_weights(b.DESIGN_WEIGHTS, {"score_tax"})
        self.assertNotIn("score_tax", w)
        self.assertAlmostEqual(sum(w.values()), 1.0, places=9)
        # In proportion to the design weights.
        self.assertEqual(w["score_land"], 0.263)
        self.assertEqual(w["score_community"], 0.053)
        self.assertEqual(b.used_weights({"a": 1, "b": 1, "c": 1}, set()), {"a": 0.334, "b": 0.333, "c": 0.333})
        self.assertEqual(b.SCORE_WEIGHTS, w)

    def test_copy_dates_from_source_notes(self):
        commit = "305dc59a9d279ebbec0f1328b7102cebdef21275"
        texts = {
            "dated": ("# T\n\n- Copied from: GitHub `a/b`, commit " + commit + " (2024-02-27).\n"
                      "- Publisher: x (2011).\n"),
            "same-commit": "# T\n\n- Copied from: GitHub `a/b`, path `x.csv`, commit " + commit + ".\n",
            "two-copies": "# T\n\nProvenance:\n- `a.txt`: GitHub `c/d`, commit " + "1" * 40 + " (2019-01-02).\n"
                          "- `b.txt`: GitHub `e/f`, commit " + "2" * 40 + " (2020-09-01).\n\n## Format\n2021-01-01\n",
            "section": "# T\n\n## Copied from\n- `x`: GitHub `g/h`, commit " + "3" * 40 + " (2024-10-25).\n"
                       "  - an earlier upload, 2023-01-01.\n\n## Publisher\nreleased 2025-05-05\n",
            "year-only": "# T\n\n- Copied from: GitHub `i/j`, commit " + "4" * 40 + " (files added 2024; more).\n",
            "retrieved": "# T\n\nRetrieved: 2026-03-04\n- Copied from: GitHub `k/l` (2020-01-01).\n",
            "nothing": "# T\n\nNo copy statement.\n",
        }
        self.assertEqual(b.snapshot_dates(texts), {
            "dated": "2024-02-27", "same-commit": "2024-02-27", "two-copies": "2020-09-01",
            "section": "2024-10-25", "year-only": "2024", "retrieved": "2026-03-04"})

    def test_points_inside_polygons(self):
        square = [[(0, 0), (4, 0), (4, 4), (0, 4)], [(1, 1), (3, 1), (3, 3), (1, 3)]]  # with a hole
        for pt, want in [((0.5, 2), True), ((2, 2), False), ((5, 2), False), ((3.5, 3.5), True)]:
            self.assertEqual(b.inside_polygon(pt[0], pt[1], square), want, pt)
        # The mean of the ring lies in the hole: the widest stretch along its parallel instead.
        lat, lng = b.interior_point(square)
        self.assertTrue(b.inside_polygon(lng, lat, square))
        c_shape = [[(0, 0), (10, 0), (10, 1), (1, 1), (1, 9), (10, 9), (10, 10), (0, 10)]]
        lat, lng = b.interior_point(c_shape)
        self.assertTrue(b.inside_polygon(lng, lat, c_shape))
        self.assertEqual(b.wrap_lng(179.5 + 1), -179.5)
        self.assertAlmostEqual(b.km_between(52.0, 179.9, 52.0, -179.9), 13.7, places=1)

    def test_models_are_bounded(self):
        self.assertEqual(b.model_solar(33.4, 8.0), 5.72)
        self.assertEqual(b.model_solar(80.0, 100.0), 2.0)
        self.assertEqual(b.model_solar(0.0, 0.0), 7.0)
        self.assertIsNone(b.model_solar(None, 10.0))
        self.assertEqual(b.model_land(4000.0, 50.0), 4000.0)
        self.assertEqual(b.model_land(4000.0, 0.0), 2000.0)
        self.assertIsNone(b.model_land(None, 50.0))
        self.assertEqual(b.model_home_value(50000.0, 10.0), 140000.0)
        self.assertEqual(b.model_rent(140000.0), 880.0)


class Readers(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text, mode="w"):
        p = os.path.join(self.dir.name, name)
        if name.endswith(".gz"):
            with gzip.open(p, "wt", encoding="utf-8") as f:
                f.write(text)
        else:
            with open(p, mode, encoding="utf-8") as f:
                f.write(text)
        return p

    def test_noaa_special_values(self):
        p = self.write("ann.txt", "USC00011084       -7777S\nUSC00000002         123C\nUSC00000003       -9999 \n")
        v = b.read_noaa_values(p, 10.0)
        self.assertEqual(v["USC00011084"], [0.0])  # a trace counts as zero
        self.assertEqual(v["USC00000002"], [12.3])
        self.assertEqual(v["USC00000003"], [None])

    def test_elections_total_rows_or_summed_modes(self):
        rows = ['"year","state","state_po","county_name","county_fips","office","candidate","party","candidatevotes","totalvotes","version","mode"']
        # Utah-like: TOTAL and mode rows; only TOTAL counts.
        rows += ['2020,"UTAH","UT","X","49001","PRESIDENT","A","REPUBLICAN",70,100,1,"TOTAL"',
                 '2020,"UTAH","UT","X","49001","PRESIDENT","B","DEMOCRAT",25,100,1,"TOTAL"',
                 '2020,"UTAH","UT","X","49001","PRESIDENT","A","REPUBLICAN",50,100,1,"ELECTION DAY"']
        # Georgia-like: modes only, summed; unpadded codes padded.
        rows += ['2020,"GEORGIA","GA","Y","13001","PRESIDENT","A","REPUBLICAN",30,90,1,"ABSENTEE"',
                 '2020,"GEORGIA","GA","Y","13001","PRESIDENT","A","REPUBLICAN",30,90,1,"ELECTION DAY"',
                 '2020,"GEORGIA","GA","Y","13001","PRESIDENT","B","DEMOCRAT",20,90,1,"ELECTION DAY"',
                 '2020,"GEORGIA","GA","Y","13001","PRESIDENT","C","OTHER",10,90,1,"ELECTION DAY"',
                 '2016,"ALABAMA","AL","Z","1001","PRESIDENT","A","REPUBLICAN",3,4,1,"TOTAL"',
                 '2016,"DC","DC","W","NA","PRESIDENT","A","REPUBLICAN",3,4,1,"TOTAL"']
        # Two places reported under one code stay apart, by the name each row gives.
        rows += ['2016,"ALASKA","AK","DISTRICT 13","2013","PRESIDENT","A","REPUBLICAN",7,9,1,"TOTAL"',
                 '2016,"ALASKA","AK","ALEUTIANS EAST","2013","PRESIDENT","A","REPUBLICAN",1,2,1,"TOTAL"']
        e = b.read_elections(self.write("e.csv.gz", "\n".join(rows) + "\n"))
        self.assertEqual(e[("49001", 2020)], {"X": (70, 25, 100)})
        self.assertEqual(e[("13001", 2020)], {"Y": (60, 20, 90)})
        self.assertEqual(e[("01001", 2016)], {"Z": (3, 0, 4)})
        self.assertEqual(e[("02013", 2016)], {"DISTRICT 13": (7, 0, 9), "ALEUTIANS EAST": (1, 0, 2)})
        self.assertEqual(len(e), 4)

    def test_nass_reads_2017_by_state(self):
        years = ",".join(str(y) for y in range(1997, 2018))
        text = ("1,t,\"Title \xd0 x\",\r1,h,Region and state," + years + ",2016-2017\r"
                "1,d,Northeast," + ",".join(["1"] * 21) + ",0.8\r"
                "1,d,  Connecticut," + ",".join(["5"] * 20) + ",11200,-\r"
                "1,d,  Arizona 1/," + ",".join(["5"] * 20) + ",\"4,150\",-\r")
        p = os.path.join(self.dir.name, "n.csv")
        with open(p, "w", encoding="latin-1", newline="") as f:
            f.write(text)
        self.assertEqual(b.read_nass(p), {"Connecticut": 11200.0, "Arizona": 4150.0})


GAZ_HEADER = "USPS|GEOID|GEOIDFQ|ANSICODE|NAME|ALAND|AWATER|ALAND_SQMI|AWATER_SQMI|INTPTLAT|INTPTLONG\n"
PLACE_HEADER = ("USPS|GEOID|GEOIDFQ|ANSICODE|NAME|LSAD|FUNCSTAT|ALAND|AWATER|ALAND_SQMI|AWATER_SQMI|"
                "INTPTLAT|INTPTLONG\n")


def tiny_data(root):
    """A few counties of Tennessee and Alaska with the tables the builder reads."""
    def put(folder, name, text, encoding="utf-8"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        with open(os.path.join(root, folder, name), "w", encoding=encoding, newline="") as f:
            f.write(text)
    put("census-gazetteer-2025", "2025_Gaz_counties_national.txt", GAZ_HEADER +
        "TN|47155|x|x|Sevier County|0|0|592.518|4.0|35.787822|-83.5249\n"
        "TN|47093|x|x|Knox County|0|0|508.0|18.0|35.99|-83.94\n"
        "AK|02066|x|x|Copper River Census Area|0|0|24000.0|100.0|62.0|-145.0\n"
        "AK|02013|x|x|Aleutians East Borough|0|0|6982.0|8000.0|55.4|-161.9\n"
        "HI|15005|x|x|Kalawao County|0|0|11.99|1.0|21.18|-156.97\n")
    put("census-gazetteer-2025", "2025_Gaz_place_national.txt", PLACE_HEADER +
        "TN|4767120|x|x|Sevierville city|25|A|0|0|1|0|35.87|-83.56\n"
        "TN|4700001|x|x|Nowhere CDP|57|S|0|0|1|0|35.98|-83.93\n")
    put("acs5-2023-population-housing", "acs5_2023_B01003_B25001_county.json", json.dumps(
        [["NAME", "B01003_001E", "B25001_001E", "state", "county"],
         ["Sevier County, Tennessee", "98802", "1", "47", "155"],
         ["Knox County, Tennessee", "480000", "1", "47", "093"],
         ["Copper River Census Area, Alaska", "2600", "1", "02", "066"],
         ["Aleutians East Borough, Alaska", "3423", "1", "02", "013"],
         ["Kalawao County, Hawaii", "82", "1", "15", "005"]]))
    put("acs5-2023-population-housing", "acs5_2023_B01003_B25001_place.json", json.dumps(
        [["NAME", "B01003_001E", "B25001_001E", "state", "place"],
         ["Sevierville city, Tennessee", "18105", "1", "47", "67120"],
         ["Nowhere CDP, Tennessee", "-666666666", "1", "47", "00001"]]))
    put("place-county-crosswalk", "place_counties.csv", "Place GEOID,County GEOID\n4767120,47155\n")
    put("rucc-2023", "Ruralurbancontinuumcodes2023.csv",
        'FIPS,State,County_Name,Population_2020,RUCC_2023,Description\n'
        '47155,TN,Sevier County,"98,380",4,"x"\n47093,TN,Knox County,"478,971",2,"x"\n', "cp1252")
    put("ers-poverty-saipe-2021", "PovertyEstimates.csv",
        '"title",,\n"source",,\n"note",,\n"contact",,\n'
        'FIPS_Code,Stabr,Area_name,PCTPOVALL_2021,MEDHHINC_2021\n'
        '47155,TN,Sevier County,13.2,"51,771"\n'
        '15005,HI,Kalawao County,,\n')
    put("ers-rural-atlas", "Income.csv",
        '\ufeffFIPS,State,County,Median_HH_Inc_ACS,PerCapitaInc,Poverty_Rate_0_17_ACS,Poverty_Rate_ACS\n'
        '47155,TN,Sevier,50000,1,1,20.0\n02066,AK,Copper River,61000,1,1,12.34\n'
        '15005,HI,Kalawao,79583,49700,,20.93023256\n')
    # Los Angeles-like shares: the multiple-race share overlaps the Hispanic one.
    put("ers-rural-atlas", "People.csv",
        '\ufeffFIPS,State,County,Under18Pct2020,Age65AndOlderPct2020,WhiteNonHispanicPct2020,'
        'BlackNonHispanicPct2020,AsianNonHispanicPct2020,NativeAmericanNonHispanicPct2020,HispanicPct2020,'
        'MultipleRacePct2020\n'
        '47155,TN,Sevier,21.0,15.0,25.0,7.5,14.7,0.2,48.0,15.6\n')
    hazards = ",".join(f"{p}_RISKR" for p, _ in b.NRI_HAZARDS)
    os.makedirs(os.path.join(root, "fema-nri-counties-hazards-2021"))
    with gzip.open(os.path.join(root, "fema-nri-counties-hazards-2021", "NRI_Table_Counties_7hazards.csv.gz"),
                   "wt", encoding="utf-8", newline="") as f:
        f.write("STCOFIPS," + hazards + "\r\n"
                "47155,Not Applicable,Relatively Low,Not Applicable,Very High,Relatively High,"
                "Relatively Moderate,Insufficient Data\r\n"
                "2013,Very Low,Very Low,Not Applicable,No Rating,Very Low,Very Low,Very Low\r\n")
    put("medsl-county-president-2000-2020", "countypres_2000-2020.csv.gz", "")
    with gzip.open(os.path.join(root, "medsl-county-president-2000-2020", "countypres_2000-2020.csv.gz"),
                   "wt", encoding="utf-8") as f:
        f.write('"year","state","state_po","county_name","county_fips","office","candidate","party",'
                '"candidatevotes","totalvotes","version","mode"\n'
                '2020,"T","TN","SEVIER","47155","PRESIDENT","A","REPUBLICAN",776,1000,1,"TOTAL"\n'
                '2020,"T","TN","SEVIER","47155","PRESIDENT","B","DEMOCRAT",200,1000,1,"TOTAL"\n'
                '2016,"A","AK","D","2001","PRESIDENT","A","REPUBLICAN",5,9,1,"TOTAL"\n'
                # A state house district whose number reads as a borough's code.
                '2020,"A","AK","DISTRICT 13","02013","PRESIDENT","A","REPUBLICAN",5,9,1,"TOTAL"\n')
    for folder in sorted(os.listdir(root)):
        put(folder, "SOURCE.md", f"# {folder}\n\n- Copied from: GitHub `a/{folder}`, commit "
            + "0" * 40 + " (2024-02-27).\n")


def build(argv):
    err = io.StringIO()
    with contextlib.redirect_stderr(err):
        rc = b.main(argv)
    return rc, err.getvalue()


def check_provenance(test, db):
    """What every pack must say about where its figures come from (the tiny builds here and the
    real pack): each source dated; each county column with a figure named in column_sources; a
    column is modelled (or built from modelled ones) exactly when tarnwick-model is among its
    sources, modelled columns naming the model first; a modelled column is in both lists never."""
    test.assertEqual(db.execute("SELECT id FROM sources WHERE retrieved_at IS NULL OR retrieved_at = ''")
                     .fetchall(), [])
    ids = {r[0] for r in db.execute("SELECT id FROM sources")}
    meta = dict(db.execute("SELECT key, value FROM meta"))
    columns = json.loads(meta["column_sources"])
    modelled = json.loads(meta["modelled_columns"])
    derived = json.loads(meta["derived_from_modelled"])
    test.assertEqual(set(modelled) & set(derived), set())
    for col, sources in columns.items():
        test.assertTrue(sources and set(sources) <= ids, (col, sources))
        test.assertEqual(b.MODEL_ID in sources, col in modelled or col in derived, col)
        if col in modelled:
            test.assertEqual(sources[0], b.MODEL_ID, col)
    for col in modelled + derived:
        test.assertIn(col, columns)
    names = [c for c, _ in b.COUNTY_COLUMNS]
    for col in names:
        filled = db.execute(f"SELECT COUNT(*) FROM counties WHERE {col} IS NOT NULL").fetchone()[0]
        if col not in b.UNSOURCED_COLUMNS:
            test.assertEqual(filled > 0, col in columns, col)
    test.assertEqual(set(json.loads(meta["column_years"])) - set(columns), set())


def station_line(sid, lat, lng, state, elev=10.0):
    """A line of the NOAA station inventory (fixed columns)."""
    return f"{sid:11} {lat:8.4f} {lng:9.4f} {elev:6.1f} {state:2} {sid + ' STATION':30}\n"


def square(lng, lat, size):
    """The arcs of a square ring, as deltas of a topology whose scale is 1/1000 degree."""
    k = round(size * 1000)
    return [[round(lng * 1000), round(lat * 1000)], [k, 0], [0, k], [-k, 0], [0, -k]]


class ClimateStations(unittest.TestCase):
    """Which station's normals a county gets, on a made-up coast: county 06075 is a main land
    square with a small island 2.5 degrees west of it, and the gazetteer's internal point is on
    the island; county 06001 is a square with one station inside it and a nearer one outside."""

    STATIONS = [  # id, lat, lng, annual rain (in)
        ("USC00000001", 37.52, -123.60, 11.0),  # 33 km from the island, 187 km from the main land
        ("USC00000002", 37.50, -120.80, 22.0),  # 18 km east of the main land, outside it
        ("USC00000003", 35.95, -121.50, 33.0),  # inside 06001, 50 km from its middle
        ("USC00000004", 35.50, -120.70, 44.0),  # outside 06001, 18 km from its middle
        ("USC00000005", 35.10, -121.90, 55.0),  # inside 06001, by its south-west corner, 57 km
    ]
    ELEVATIONS = {"USC00000001": 4.0, "USC00000002": 210.5, "USC00000003": 1234.5,
                  "USC00000004": 88.0, "USC00000005": -999.9}

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.data = os.path.join(self.dir.name, "us")
        for folder in ("census-gazetteer-2025", "noaa-normals-1981-2010-stations"):
            os.makedirs(os.path.join(root, folder))
        with open(os.path.join(root, "census-gazetteer-2025", "2025_Gaz_counties_national.txt"), "w") as f:
            f.write(GAZ_HEADER + "CA|06075|x|x|Island County|0|0|3000.0|1.0|37.52|-123.97\n"
                    "CA|06001|x|x|Square County|0|0|3000.0|1.0|35.5|-121.0\n")
        noaa = os.path.join(root, "noaa-normals-1981-2010-stations")
        with open(os.path.join(noaa, "allstations.txt"), "w") as f:
            f.writelines(station_line(sid, lat, lng, "CA", self.ELEVATIONS[sid]) for sid, lat, lng, _ in self.STATIONS)
        with open(os.path.join(noaa, "ann-prcp-normal.txt"), "w") as f:
            f.writelines(f"{sid}       {round(rain * 100)}C\n" for sid, _, _, rain in self.STATIONS)
        topo = {
            "type": "Topology",
            "transform": {"scale": [0.001, 0.001], "translate": [0, 0]},
            "objects": {"counties": {"type": "GeometryCollection", "geometries": [
                {"type": "MultiPolygon", "id": "06075", "arcs": [[[0]], [[1]]]},
                {"type": "Polygon", "id": "06001", "arcs": [[2]]},
            ]}},
            "arcs": [square(-122.0, 37.0, 1.0), square(-124.0, 37.5, 0.05), square(-122.0, 35.0, 1.0)],
        }
        self.atlas = os.path.join(self.dir.name, "counties.json")
        with open(self.atlas, "w") as f:
            json.dump(topo, f)

    def tearDown(self):
        self.dir.cleanup()

    def rain(self, atlas):
        out = os.path.join(self.dir.name, "p.sqlite")
        argv = ["--out", out, "--data", self.data] + (["--atlas", atlas] if atlas else [])
        rc, err = build(argv)
        self.assertEqual(rc, 0, err)
        db = sqlite3.connect(out)
        got = dict(db.execute("SELECT fips, rainfall_in FROM counties"))
        point = db.execute("SELECT lat, lng, climate_source FROM counties WHERE fips = '06075'").fetchone()
        db.close()
        return got, point

    def test_stations_are_chosen_from_the_main_land_inside_first(self):
        got, point = self.rain(self.atlas)
        # The island's nearest station describes the island; the main land's is taken.
        self.assertEqual(got["06075"], 22.0)
        # A station inside the county before a nearer one outside it.
        self.assertEqual(got["06001"], 33.0)
        # The reference point stays the gazetteer's; the rule is stated with the figures.
        self.assertEqual(point[:2], (37.52, -123.97))
        self.assertIn("largest piece of land", point[2])

    def add_places(self, places):
        """Places of the counties (name, county, population, lat, lng)."""
        root = self.data
        for folder in ("acs5-2023-population-housing", "place-county-crosswalk"):
            os.makedirs(os.path.join(root, folder), exist_ok=True)
        geoids = [f"06{i:05d}" for i in range(1, len(places) + 1)]
        with open(os.path.join(root, "census-gazetteer-2025", "2025_Gaz_place_national.txt"), "w") as f:
            f.write(PLACE_HEADER + "".join(f"CA|{g}|x|x|{name} city|25|A|0|0|1|0|{lat}|{lng}\n"
                                           for g, (name, _, _, lat, lng) in zip(geoids, places)))
        with open(os.path.join(root, "place-county-crosswalk", "place_counties.csv"), "w") as f:
            f.write("Place GEOID,County GEOID\n" + "".join(f"{g},{p[1]}\n" for g, p in zip(geoids, places)))
        with open(os.path.join(root, "acs5-2023-population-housing", "acs5_2023_B01003_B25001_place.json"), "w") as f:
            json.dump([["NAME", "B01003_001E", "B25001_001E", "state", "place"]] +
                      [[p[0], str(p[2]), "1", g[:2], g[2:]] for g, p in zip(geoids, places)], f)

    def test_where_people_live_comes_first_when_inside_the_county(self):
        self.add_places([
            # 06001's people live by its south-west corner: the station inside nearest to them.
            ("Cornerton", "06001", 900, 35.15, -121.85), ("Middleton", "06001", 100, 35.5, -121.5),
            # 06075's people are half on the island, half on the main land: their mean lies in
            # the sea, so the main land's point is used.
            ("Islet", "06075", 500, 37.52, -123.97), ("Shore", "06075", 500, 37.5, -121.5),
        ])
        got, _ = self.rain(self.atlas)
        self.assertEqual(got, {"06001": 55.0, "06075": 22.0})

    def elevations(self):
        out = os.path.join(self.dir.name, "e.sqlite")
        rc, err = build(["--out", out, "--data", self.data, "--atlas", self.atlas])
        self.assertEqual(rc, 0, err)
        db = sqlite3.connect(out)
        got = dict(db.execute("SELECT fips, elevation_m FROM counties"))
        notes = json.loads(dict(db.execute("SELECT key, value FROM meta"))["column_notes"])
        db.close()
        return got, notes

    def test_elevation_is_the_temperature_station_else_the_rain_station(self):
        # Rain only: the rain station's elevation.
        got, notes = self.elevations()
        self.assertEqual(got, {"06075": 210.5, "06001": 1234.5})
        self.assertEqual(notes, {"elevation_m": "weather-station elevation, not the county's mean ground"})
        # A mean temperature from another station: that station's elevation wins; an unknown
        # elevation (-999.9) gives none rather than a made-up one.
        noaa = os.path.join(self.data, "noaa-normals-1981-2010-stations")
        with open(os.path.join(noaa, "ann-tavg-normal.txt"), "w") as f:
            f.write("USC00000004        601C\nUSC00000005        611C\n")
        got, _ = self.elevations()
        self.assertEqual(got["06001"], None)
        with open(os.path.join(noaa, "ann-tavg-normal.txt"), "w") as f:
            f.write("USC00000004        601C\n")
        got, _ = self.elevations()
        self.assertEqual(got["06001"], 88.0)

    def test_without_outlines_the_internal_point_is_used(self):
        got, _ = self.rain(None)
        self.assertEqual(got, {"06075": 11.0, "06001": 44.0})


class WholeBuild(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.data = os.path.join(self.root, "us")
        tiny_data(self.data)
        self.reconcile = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shared",
                                      "county-reconcile.json")

    def tearDown(self):
        self.dir.cleanup()

    def test_schema_values_and_determinism(self):
        out = os.path.join(self.root, "a.sqlite")
        rc, err = build(["--out", out, "--data", self.data, "--reconcile", self.reconcile])
        self.assertEqual(rc, 0, err)
        db = sqlite3.connect(out)
        for table, cols in b.SCHEMA.items():
            got = [r[1] for r in db.execute(f"SELECT * FROM pragma_table_info('{table}')")]
            self.assertEqual(got, [c for c, _ in cols], table)
        meta = dict(db.execute("SELECT key, value FROM meta"))
        self.assertEqual(db.execute("SELECT COUNT(*) FROM meta WHERE typeof(value) != 'text'").fetchone()[0], 0)
        self.assertEqual(meta["year"], "2026")
        self.assertEqual(meta["country"], "US")
        weights = json.loads(meta["score_weights"])
        self.assertEqual(weights, b.SCORE_WEIGHTS)
        self.assertNotIn("score_tax", weights)  # no table gives tax, so the score leaves it out
        # The parts that count a neutral 5 when unknown, for the views that explain the score.
        self.assertEqual(json.loads(meta["score_neutral"]), ["score_pollution", "score_zoning"])
        # No land values in the tiny data: no land estimate, so it is not listed as modelled.
        self.assertEqual(json.loads(meta["modelled_columns"]), ["home_value", "rent_median", "solar_kwh_m2_day"])
        # Too few parts known to rank a county here: no overall score, so only the solar part.
        self.assertEqual(json.loads(meta["derived_from_modelled"]), ["score_solar"])
        check_provenance(self, db)

        # Codes are TEXT with their leading zeros.
        self.assertEqual([r for r in db.execute("SELECT fips, typeof(fips) FROM counties ORDER BY fips")],
                         [("02013", "text"), ("02066", "text"), ("15005", "text"), ("47093", "text"),
                          ("47155", "text")])
        row = db.execute("SELECT name, full_name, population, typeof(population), pop_density, rucc, "
                         "settlement, lean, pres_rep_pct, thow_status, composting_status, score_zoning, "
                         "climate_source, solar_kwh_m2_day FROM counties WHERE fips = '47155'").fetchone()
        # Unresearched rules have no score: NULL, not a stand-in 5.
        self.assertEqual(row[:12], ("Sevier", "Sevier County", 98802, "integer", 166.7, 4, "peri_urban",
                                    "R+58", 77.6, "unknown", "unknown", None))
        self.assertEqual(db.execute("SELECT COUNT(*) FROM counties WHERE score_zoning IS NOT NULL").fetchone()[0], 0)
        self.assertEqual(row[12], "solar modelled")  # no climate normals in the tiny data
        self.assertIsNotNone(row[13])
        # SAIPE first; the ACS figures where SAIPE has no row or blank cells (Kalawao).
        self.assertEqual(db.execute("SELECT fips, income_median, poverty FROM counties ORDER BY fips").fetchall(),
                         [("02013", None, None), ("02066", 61000.0, 12.3), ("15005", 79583.0, 20.9),
                          ("47093", None, None), ("47155", 51771.0, 13.2)])
        # Alaska reports by district: district 13's row under 02013 is not Aleutians East's.
        self.assertEqual(db.execute("SELECT COUNT(*) FROM elections WHERE county_fips LIKE '02%'").fetchone()[0], 0)
        self.assertIsNone(db.execute("SELECT lean FROM counties WHERE fips = '02013'").fetchone()[0])
        self.assertIn("medsl-county-president-2000-2020: 1 returns rows in AK dropped", err)
        self.assertEqual(db.execute("SELECT county_fips, year FROM elections").fetchall(), [("47155", 2020)])
        # Race shares: the remainder of 100, so they add up; the shares are Census 2020 counts.
        self.assertEqual(db.execute("SELECT race_other, race_hispanic + race_white + race_black + race_asian + "
                                    "race_native + race_other, demo_year FROM counties WHERE fips = '47155'")
                         .fetchone(), (4.6, 100.0, 2020))
        self.assertIsNone(db.execute("SELECT demo_year FROM counties WHERE fips = '47093'").fetchone()[0])
        # Hazards FEMA rates relatively or very high; none for a county rated low throughout.
        self.assertEqual(db.execute("SELECT fips, hazards FROM counties WHERE hazards IS NOT NULL ORDER BY fips")
                         .fetchall(), [("02013", ""), ("47155", "Riverine flooding, Tornado")])

        # Every state and territory, statewide rules for every topic, all "unknown".
        self.assertEqual(db.execute("SELECT COUNT(*) FROM states WHERE fips != ''").fetchone()[0],
                         len(content.STATES))
        self.assertEqual(db.execute("SELECT COUNT(*) FROM zoning").fetchone()[0],
                         len(content.STATES) * len(content.ZONING_TOPICS))
        self.assertEqual(db.execute("SELECT DISTINCT status FROM zoning").fetchall(), [("unknown",)])

        # Cities: the crosswalk's county, or the nearest county of the state; sentinels are NULL.
        self.assertEqual(db.execute("SELECT name, county_fips, population FROM cities ORDER BY name").fetchall(),
                         [("Nowhere", "47093", None), ("Sevierville", "47155", 18105)])

        sources = {r[0]: r[4] for r in db.execute("SELECT * FROM sources")}
        self.assertIn("census-gazetteer-2025", sources)
        self.assertIn("modelled", sources["tarnwick-model"].lower())
        self.assertNotIn("noaa-normals-1981-2010", sources)  # absent tables are not cited
        self.assertIn("noaa-normals-1981-2010: missing", err)
        db.close()

        again = os.path.join(self.root, "b.sqlite")
        build(["--out", again, "--data", self.data, "--reconcile", self.reconcile])
        with open(out, "rb") as f1, open(again, "rb") as f2:
            self.assertEqual(f1.read(), f2.read())

    def test_without_tables_or_atlas_fails_and_says_why(self):
        rc, err = build(["--out", os.path.join(self.root, "c.sqlite"), "--data", os.path.join(self.root, "none")])
        self.assertEqual(rc, 1)
        self.assertIn("neither the public county tables nor the boundary atlas", err)
        self.assertFalse(os.path.exists(os.path.join(self.root, "c.sqlite")))

    def test_modelled_only_from_the_atlas(self):
        # A two-county topology in degrees: a unit square and a rectangle beside it.
        topo = {
            "type": "Topology",
            "transform": {"scale": [1, 1], "translate": [-84, 35]},
            "objects": {"counties": {"type": "GeometryCollection", "geometries": [
                {"type": "Polygon", "id": "47155", "properties": {"name": "Sevier"}, "arcs": [[0]]},
                {"type": "Polygon", "id": "09001", "properties": {"name": "Fairfield"}, "arcs": [[1]]},
                {"type": "Polygon", "id": "66010", "properties": {"name": "Guam"}, "arcs": [[1]]},
            ]}},
            "arcs": [[[0, 0], [1, 0], [0, 1], [-1, 0], [0, -1]],
                     [[10, 6], [2, 0], [0, 1], [-2, 0], [0, -1]]],
        }
        atlas = os.path.join(self.root, "counties.json")
        with open(atlas, "w") as f:
            json.dump(topo, f)
        out = os.path.join(self.root, "m.sqlite")
        rc, err = build(["--out", out, "--data", os.path.join(self.root, "none"), "--atlas", atlas,
                         "--reconcile", self.reconcile])
        self.assertEqual(rc, 0, err)
        self.assertIn("modelled values only", err)
        db = sqlite3.connect(out)
        rows = db.execute("SELECT fips, state, name, full_name, lat, lng FROM counties ORDER BY fips").fetchall()
        # Fairfield's geometry shows the planning region's code; Guam's has no pack code.
        self.assertEqual([r[:4] for r in rows], [
            ("09190", "CT", "Western Connecticut", "Western Connecticut Planning Region"),
            ("47155", "TN", "Sevier", "Sevier County")])
        self.assertAlmostEqual(rows[1][4], 35.5, places=6)
        self.assertAlmostEqual(rows[1][5], -83.5, places=6)
        meta = dict(db.execute("SELECT key, value FROM meta"))
        self.assertEqual(meta["data"], "modelled")
        self.assertEqual(json.loads(meta["modelled_columns"]), ["solar_kwh_m2_day"])
        check_provenance(self, db)
        self.assertEqual(db.execute("SELECT COUNT(*) FROM counties WHERE population IS NOT NULL").fetchone()[0], 0)
        db.close()


if __name__ == "__main__":
    unittest.main()
