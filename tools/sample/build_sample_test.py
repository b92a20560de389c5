"""Tests of the preview sample writer's pack notes: the same answer as the desktop app's command."""

import importlib.util
import os
import sqlite3
import unittest

_spec = importlib.util.spec_from_file_location(
    "build_sample", os.path.join(os.path.dirname(os.path.abspath(__file__)), "build-sample.py"))
sample = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sample)

EMPTY = {"columns": {}, "derived": [], "modelled": [], "sources": [],
         "score": {"method": None, "neutral": [], "weights": {}}, "filled": {}}


def pack(sql: str) -> sqlite3.Connection:
    db = sqlite3.connect(":memory:")
    db.executescript(
        "CREATE TABLE meta(key TEXT, value TEXT);"
        "CREATE TABLE sources(id TEXT, name TEXT, url TEXT, license TEXT, note TEXT, retrieved_at TEXT);" + sql)
    return db


class PackNotes(unittest.TestCase):
    def test_reads_the_meta_lists_and_the_sources(self):
        db = pack(
            "INSERT INTO meta VALUES ('modelled_columns', '[\"rent_median\", \"home_value\"]'),"
            " ('derived_from_modelled', '[\"score_land\"]'),"
            " ('column_sources', '{\"rent_median\": [\"tarnwick-model\", \"acs\"]}'), ('year', '2026');"
            "INSERT INTO sources VALUES ('tarnwick-model', 'Model', NULL, NULL, 'not measured', NULL),"
            " ('acs', 'ACS', 'https://census.gov', NULL, NULL, '2026-01-02');")
        notes = sample.pack_notes(db)
        self.assertEqual(notes["columns"], {"rent_median": ["tarnwick-model", "acs"]})
        self.assertEqual(notes["derived"], ["score_land"])
        self.assertEqual(notes["modelled"], ["rent_median", "home_value"])
        self.assertEqual([s["id"] for s in notes["sources"]], ["acs", "tarnwick-model"])

    def test_missing_or_malformed_values_read_as_empty(self):
        cases = [
            ("no keys", ""),
            ("not JSON", "INSERT INTO meta VALUES ('modelled_columns', '[rent'), ('column_sources', '{');"),
            ("wrong shapes", "INSERT INTO meta VALUES ('modelled_columns', '{\"a\": 1}'),"
                             " ('derived_from_modelled', '7'), ('column_sources', '[\"rent\"]');"),
            ("NULL values", "INSERT INTO meta VALUES ('modelled_columns', NULL), ('column_sources', NULL);"),
            ("no tables", "DROP TABLE meta; DROP TABLE sources;"),
        ]
        for why, sql in cases:
            self.assertEqual(sample.pack_notes(pack(sql)), EMPTY, why)

    def test_keeps_the_strings_of_mixed_lists(self):
        db = pack("INSERT INTO meta VALUES ('modelled_columns', '[\"rent_median\", 3, null]'),"
                  " ('column_sources', '{\"rent_median\": [\"acs\", 1], \"lean\": \"mit\"}');")
        notes = sample.pack_notes(db)
        self.assertEqual(notes["modelled"], ["rent_median"])
        self.assertEqual(notes["columns"], {"rent_median": ["acs"]})


COUNTIES = {
    code: {"state": st, "full_name": name + " County", "lat": 36.0 + i, "lng": -90.0 - i}
    for i, (code, st, name) in enumerate([
        ("47155", "TN", "Sevier"), ("50025", "VT", "Windham"), ("35055", "NM", "Taos"), ("29203", "MO", "Shannon"),
        ("35003", "NM", "Catron"), ("47151", "TN", "Scott"), ("50019", "VT", "Orleans"), ("47001", "TN", "Anderson"),
        ("47013", "TN", "Campbell"), ("35049", "NM", "Santa Fe"), ("50023", "VT", "Washington"),
        ("29161", "MO", "Phelps"), ("50007", "VT", "Chittenden"), ("29213", "MO", "Taney"),
        ("35001", "NM", "Bernalillo"), ("47093", "TN", "Knox")])
}


class MarketSamples(unittest.TestCase):
    """The preview's marketplace files must read as samples wherever they show."""

    def test_listings_and_posts_carry_the_sample_prefix(self):
        for row in sample.listings(COUNTIES):
            self.assertTrue(row["title"].startswith("Sample listing \u00b7 "), row["title"])
        for row in sample.wanted(COUNTIES):
            self.assertTrue(row["title"].startswith("Sample post"), row["title"])

    def test_pictures_are_drawings_and_no_record_names_a_website(self):
        for row in sample.listings(COUNTIES):
            self.assertTrue(row["photos"] and all(p.startswith("fig:") for p in row["photos"]), row["id"])
            self.assertIsNone(row["website"])
        for row in sample.agrihoods(COUNTIES):
            self.assertIsNone(row["website"], row["slug"])
            self.assertIsNone(row["source_url"], row["slug"])
            self.assertIsNone(row["price_note"], row["slug"])
            self.assertIn("(sample)", row["name"])

    def test_places_sit_at_the_sample_counties(self):
        rows = sample.listings(COUNTIES) + sample.agrihoods(COUNTIES)
        self.assertTrue(rows)
        for row in rows:
            county = next(c for c in COUNTIES.values() if c["lat"] == row["lat"] and c["lng"] == row["lng"])
            self.assertEqual(county["state"], row["state"])

    def test_community_slugs_are_unique_and_ids_follow_them(self):
        rows = sample.agrihoods(COUNTIES)
        self.assertEqual(len({r["slug"] for r in rows}), len(rows))
        for row in rows:
            self.assertEqual(row["id"], "ah-" + row["slug"])

    def test_a_county_missing_from_the_samples_drops_its_records(self):
        few = {"47155": COUNTIES["47155"]}
        self.assertEqual([r["county_fips"] for r in sample.listings(few)], ["47155"])
        self.assertEqual(sample.agrihoods(few), [])


if __name__ == "__main__":
    unittest.main()
