"""The sample edition packs on a tiny country data file: what is kept, what stays NULL, metro
names, and byte-identical runs."""
import json
import os
import sqlite3
import tempfile
import unittest

import build_editionpacks as eb


def tiny_doc(cc):
    """A two-region country in the data file's layout, with estimates the packs must leave out."""
    return {
        "code": cc, "year": 2026, "built_at": "2026-01-01T00:00:00Z",
        "states": [
            {"abbr": "AA", "fips": "1", "name": "Alpha", "capital": "Alphaville", "population": 9000,
             "solvane_score": 5.4},
            {"abbr": "BB", "fips": "2", "name": "Beta", "capital": None, "population": None, "solvane_score": 4.8},
        ],
        "counties": {
            "cols": ["fips", "state", "name", "full_name", "lat", "lng", "area_sq_mi", "population",
                     "pop_density", "settlement", "rucc"],
            "rows": [
                ["1001", "AA", "City of Cape Town", "City of Cape Town", -33.9, 18.6, 946.2, 9000, 9.5, "rural", None],
                ["1002", "AA", "Buffalo City", "Buffalo City", -32.9, 27.6, 1000.5, None, None, None, None],
                ["2001", "BB", "Namakwa", "Namakwa", -29.6, 18.2, 48000.0, None, None, None, None],
            ],
        },
        "towns": {"AA": [["Bellville", "1001", 9000]], "BB": []},
        "sources": [{"id": "geonames", "name": "GeoNames places"}],
    }


REGISTRY = {"countries": {"za": {"attribution": "Boundaries: a board."}, "ca": {"attribution": "Stat office."}}}


def build(doc, cc, folder):
    path = os.path.join(folder, cc + ".twpack")
    eb.build_freepack.write_tables(path, eb.pack_rows(cc, doc, REGISTRY))
    return path


class EditionPackTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def test_keeps_ids_names_and_measured_columns_and_leaves_estimates_null(self):
        db = sqlite3.connect(build(tiny_doc("za"), "za", self.tmp.name))
        self.assertEqual(dict(db.execute("SELECT key, value FROM meta")).get("country"), "ZA")
        self.assertEqual(db.execute("SELECT abbr, fips, name, capital, solvane_score, acs_population FROM states "
                                    "ORDER BY abbr").fetchall(),
                         [("AA", "1", "Alpha", "Alphaville", None, None), ("BB", "2", "Beta", None, None, None)])
        rows = db.execute("SELECT fips, state, full_name, lat, area_sq_mi, population, pop_density, settlement, "
                          "score_overall FROM counties ORDER BY fips").fetchall()
        # Population, density, settlement and scores are the data file's estimates: not in the pack.
        self.assertEqual(rows[0], ("1001", "AA", "City of Cape Town", -33.9, 946.2, None, None, None, None))
        self.assertEqual(db.execute("SELECT name, state, county_fips, population FROM cities").fetchall(),
                         [("Bellville", "AA", "1001", 9000)])
        self.assertEqual(db.execute("SELECT name FROM sources WHERE id = 'boundaries'").fetchone(),
                         ("Boundaries: a board.",))

    def test_every_region_has_an_unknown_rule_per_topic(self):
        db = sqlite3.connect(build(tiny_doc("za"), "za", self.tmp.name))
        got = db.execute("SELECT jurisdiction, COUNT(*), COUNT(DISTINCT topic), MIN(status), MAX(status) FROM zoning "
                         "GROUP BY jurisdiction").fetchall()
        n = len(eb.content.ZONING_TOPICS)
        self.assertEqual(got, [("state:AA", n, n, "unknown", "unknown"), ("state:BB", n, n, "unknown", "unknown")])

    def test_south_african_metros_read_as_metros_elsewhere_names_are_kept(self):
        cases = [  # (country, registry name, full name)
            ("za", "City of Cape Town", "City of Cape Town"),
            ("za", "Buffalo City", "Buffalo City Metro"),
            ("za", "Ekurhuleni", "City of Ekurhuleni"),
            ("za", "Namakwa", "Namakwa"),
            ("ca", "Buffalo City", "Buffalo City"),
        ]
        for cc, name, full in cases:
            with self.subTest(cc=cc, name=name):
                self.assertEqual(eb.full_name(cc, name), full)

    def test_same_input_gives_the_same_bytes(self):
        first = build(tiny_doc("za"), "za", self.tmp.name)
        with open(first, "rb") as f:
            once = f.read()
        again = tempfile.TemporaryDirectory()
        self.addCleanup(again.cleanup)
        with open(build(json.loads(json.dumps(tiny_doc("za"))), "za", again.name), "rb") as f:
            self.assertEqual(f.read(), once)


if __name__ == "__main__":
    unittest.main()
