"""Tests of the preview sample writer's pack notes: the same answer as the desktop app's command."""

import importlib.util
import os
import sqlite3
import unittest

_spec = importlib.util.spec_from_file_location(
    "build_sample", os.path.join(os.path.dirname(os.path.abspath(__file__)), "build-sample.py"))
sample = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sample)

EMPTY = {"columns": {}, "derived": [], "modelled": [], "sources": []}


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


if __name__ == "__main__":
    unittest.main()
