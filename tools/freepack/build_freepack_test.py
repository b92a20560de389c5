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
        e = b.read_elections(self.write("e.csv.gz", "\n".join(rows) + "\n"))
        self.assertEqual(e[("49001", 2020)], (70, 25, 100))
        self.assertEqual(e[("13001", 2020)], (60, 20, 90))
        self.assertEqual(e[("01001", 2016)], (3, 0, 4))
        self.assertEqual(len(e), 3)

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
        "AK|02066|x|x|Copper River Census Area|0|0|24000.0|100.0|62.0|-145.0\n")
    put("census-gazetteer-2025", "2025_Gaz_place_national.txt", PLACE_HEADER +
        "TN|4767120|x|x|Sevierville city|25|A|0|0|1|0|35.87|-83.56\n"
        "TN|4700001|x|x|Nowhere CDP|57|S|0|0|1|0|35.98|-83.93\n")
    put("acs5-2023-population-housing", "acs5_2023_B01003_B25001_county.json", json.dumps(
        [["NAME", "B01003_001E", "B25001_001E", "state", "county"],
         ["Sevier County, Tennessee", "98802", "1", "47", "155"],
         ["Knox County, Tennessee", "480000", "1", "47", "093"],
         ["Copper River Census Area, Alaska", "2600", "1", "02", "066"]]))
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
        '47155,TN,Sevier County,13.2,"51,771"\n')
    put("ers-rural-atlas", "Income.csv",
        '\ufeffFIPS,State,County,Median_HH_Inc_ACS,PerCapitaInc,Poverty_Rate_0_17_ACS,Poverty_Rate_ACS\n'
        '47155,TN,Sevier,50000,1,1,20.0\n02066,AK,Copper River,61000,1,1,12.34\n')
    put("medsl-county-president-2000-2020", "countypres_2000-2020.csv.gz", "")
    with gzip.open(os.path.join(root, "medsl-county-president-2000-2020", "countypres_2000-2020.csv.gz"),
                   "wt", encoding="utf-8") as f:
        f.write('"year","state","state_po","county_name","county_fips","office","candidate","party",'
                '"candidatevotes","totalvotes","version","mode"\n'
                '2020,"T","TN","S","47155","PRESIDENT","A","REPUBLICAN",776,1000,1,"TOTAL"\n'
                '2020,"T","TN","S","47155","PRESIDENT","B","DEMOCRAT",200,1000,1,"TOTAL"\n'
                '2016,"A","AK","D","2001","PRESIDENT","A","REPUBLICAN",5,9,1,"TOTAL"\n')


def build(argv):
    err = io.StringIO()
    with contextlib.redirect_stderr(err):
        rc = b.main(argv)
    return rc, err.getvalue()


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
        self.assertEqual(json.loads(meta["score_weights"]), b.SCORE_WEIGHTS)
        self.assertEqual(json.loads(meta["modelled_columns"]), b.MODELLED)

        # Codes are TEXT with their leading zeros.
        self.assertEqual([r for r in db.execute("SELECT fips, typeof(fips) FROM counties ORDER BY fips")],
                         [("02066", "text"), ("47093", "text"), ("47155", "text")])
        row = db.execute("SELECT name, full_name, population, typeof(population), pop_density, rucc, "
                         "settlement, lean, pres_rep_pct, thow_status, composting_status, score_zoning, "
                         "climate_source, solar_kwh_m2_day FROM counties WHERE fips = '47155'").fetchone()
        self.assertEqual(row[:12], ("Sevier", "Sevier County", 98802, "integer", 166.7, 4, "peri_urban",
                                    "R+58", 77.6, "unknown", "unknown", 5.0))
        self.assertEqual(row[12], "solar modelled")  # no climate normals in the tiny data
        self.assertIsNotNone(row[13])
        # SAIPE first; the ACS figures only where SAIPE has no row.
        self.assertEqual(db.execute("SELECT fips, income_median, poverty FROM counties ORDER BY fips").fetchall(),
                         [("02066", 61000.0, 12.3), ("47093", None, None), ("47155", 51771.0, 13.2)])
        # Alaska reports by district: no county election values.
        self.assertIsNone(db.execute("SELECT lean FROM counties WHERE fips = '02066'").fetchone()[0])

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
        self.assertEqual(db.execute("SELECT COUNT(*) FROM counties WHERE population IS NOT NULL").fetchone()[0], 0)
        db.close()


if __name__ == "__main__":
    unittest.main()
