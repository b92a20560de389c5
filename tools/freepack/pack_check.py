#!/usr/bin/env python3
"""Checks the free pack the build wrote against the public tables it was built from.

Usage: pack_check.py --pack FILE --data DIR --reconcile FILE [--atlas FILE]

The same rules as the builder's own tests on tiny inputs, here over every county of the real
pack, plus the places a reader would look first (San Francisco's rain, Anchorage's returns, Los
Angeles' race shares), and a second build from the same inputs that must give the same bytes.
"""

import argparse
import json
import os
import sqlite3
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_freepack as b  # noqa: E402
import build_freepack_test as t  # noqa: E402

ARGS = None
SAMPLE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "ui", "public", "sample")
# San Francisco's land (the peninsula), without the Farallon Islands.
SAN_FRANCISCO_BOX = (37.70, 37.84, -122.52, -122.35)


class RealPack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.db = sqlite3.connect(f"file:{ARGS.pack}?mode=ro", uri=True)

    @classmethod
    def tearDownClass(cls):
        cls.db.close()

    def one(self, sql, *params):
        return self.db.execute(sql, params).fetchone()

    def test_race_shares_add_up(self):
        total = ("race_hispanic + race_white + race_black + race_asian + race_native + "
                 "coalesce(race_pacific, 0) + race_other")
        self.assertEqual(self.one(f"SELECT COUNT(*) FROM counties WHERE {total} > 100.5")[0], 0)
        self.assertEqual(self.one("SELECT COUNT(*) FROM counties WHERE race_other < 0")[0], 0)
        self.assertAlmostEqual(self.one(f"SELECT {total} FROM counties WHERE fips = '06037'")[0], 100.0, delta=0.5)

    def test_returns_rows_are_the_counties_of_their_codes(self):
        # Alaska reports by state house district: no borough has returns (Anchorage 02020 was
        # district 20's).
        self.assertEqual(self.one("SELECT COUNT(*) FROM elections WHERE county_fips LIKE '02%'")[0], 0)
        self.assertEqual(self.one("SELECT COUNT(*) FROM elections WHERE county_fips NOT IN "
                                  "(SELECT fips FROM counties)")[0], 0)
        # Every row left agrees by name with the county of its code in the public returns.
        names = {r[0]: r[1] for r in self.db.execute("SELECT fips, name FROM counties")}
        returns = b.read_elections(os.path.join(ARGS.data, "medsl-county-president-2000-2020",
                                                "countypres_2000-2020.csv.gz"))
        rows = self.db.execute("SELECT county_fips, year, total_votes FROM elections").fetchall()
        self.assertGreater(len(rows), 18000)
        for code, year, total in rows:
            given = returns.get((code, year), {})
            agreeing = [v for n, v in given.items() if b.county_name_key(n) == b.county_name_key(names[code])]
            if given:  # rows moved from an older code are checked by the unit tests
                self.assertTrue(agreeing, (code, year))

    def test_points_in_range(self):
        self.assertEqual(self.one("SELECT COUNT(*) FROM counties WHERE lat IS NULL OR lng IS NULL OR "
                                  "lat NOT BETWEEN -90 AND 90 OR lng NOT BETWEEN -180 AND 180")[0], 0)

    def test_san_francisco_rain_is_a_san_francisco_station(self):
        rain = self.one("SELECT rainfall_in FROM counties WHERE fips = '06075'")[0]
        folder = os.path.join(ARGS.data, "noaa-normals-1981-2010-stations")
        stations = b.read_stations(os.path.join(folder, "allstations.txt"))
        prcp = b.read_noaa_values(os.path.join(folder, "ann-prcp-normal.txt"), 100.0)
        lat0, lat1, lng0, lng1 = SAN_FRANCISCO_BOX
        local = {sid for sid, (lat, lng, _, _) in stations.items() if lat0 <= lat <= lat1 and lng0 <= lng <= lng1}
        self.assertIn(rain, {b.round_half_away(prcp[sid][0], 2) for sid in local if prcp.get(sid)})

    def test_provenance(self):
        t.check_provenance(self, self.db)

    def test_scores_hold_no_stand_ins(self):
        meta = dict(self.db.execute("SELECT key, value FROM meta"))
        weights = json.loads(meta["score_weights"])
        self.assertNotIn("score_tax", weights)
        self.assertAlmostEqual(sum(weights.values()), 1.0, places=9)
        self.assertEqual(self.one("SELECT COUNT(*) FROM counties WHERE score_zoning IS NOT NULL OR "
                                  "score_tax IS NOT NULL")[0], 0)
        self.assertIn("(n - 1)", meta["score_method"])
        self.assertIn("upper of the two middle values", meta["score_method"])

    def test_the_preview_samples_are_this_packs_rows(self):
        # The browser preview answers from sample files exported from the pack: after a change
        # of the pack, re-export them (tools/sample/build-sample.py --pack).
        self.db.row_factory = sqlite3.Row
        try:
            for name, table, key in (("counties.json", "counties", "fips"), ("states.json", "states", "abbr")):
                with open(os.path.join(SAMPLE_DIR, name), encoding="utf-8") as f:
                    sample = json.load(f)
                rows = sample.values() if isinstance(sample, dict) else sample
                for row in rows:
                    got = self.db.execute(f"SELECT * FROM {table} WHERE {key} = ?", (row[key],)).fetchone()
                    self.assertIsNotNone(got, (name, row[key]))
                    self.assertEqual(row, dict(got), f"{name} {row[key]}: re-export the preview samples")
        finally:
            self.db.row_factory = None

    def test_a_second_build_gives_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "again.sqlite")
            argv = ["--out", out, "--data", ARGS.data, "--reconcile", ARGS.reconcile]
            if ARGS.atlas:
                argv += ["--atlas", ARGS.atlas]
            start = time.monotonic()
            rc, err = t.build(argv)
            print(f"\nfree pack rebuilt in {time.monotonic() - start:.1f} s", file=sys.stderr)
            self.assertEqual(rc, 0, err)
            with open(out, "rb") as f1, open(ARGS.pack, "rb") as f2:
                self.assertEqual(f1.read(), f2.read())


def main():
    global ARGS
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pack", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--reconcile", required=True)
    ap.add_argument("--atlas")
    ARGS, rest = ap.parse_known_args()
    if ARGS.atlas and not os.path.exists(ARGS.atlas):
        ARGS.atlas = None
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
