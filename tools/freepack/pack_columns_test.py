"""The native code names only pack columns the pack column list holds, with agreeing types: the
tables and columns the pack check requires (tw/pack_tables.hpp) and the guide's medians."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_freepack as b  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PACK_TABLES = os.path.join(ROOT, "tw-core", "include", "tw", "pack_tables.hpp")
COMPOSE = os.path.join(ROOT, "tw-guides", "src", "compose.cpp")

# The SQLite types a column of each pack check rule may be written with.
RULE_TYPES = {"Any": {"TEXT", "REAL", "INTEGER"}, "Number": {"REAL", "INTEGER"},
              "Text": {"TEXT"}, "UniqueText": {"TEXT"}}


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def required_tables(text):
    """Table name -> [(column, rule)] from kRequiredTables and the column lists it names."""
    lists = {}
    for name, body in re.findall(r"inline constexpr PackColumn (k\w+)\[\] = \{(.*?)\};", text, re.S):
        lists[name] = [(col, rule or "Any")
                       for col, rule in re.findall(r'\{"(\w+)"(?:, (\w+))?', body)]
    tables = re.findall(r'\{"(\w+)", (?:true|false), pack_tables::(k\w+)\}', text)
    return {table: lists[k] for table, k in tables}


class PackColumns(unittest.TestCase):
    def test_the_pack_check_requires_only_listed_columns_of_their_type(self):
        tables = required_tables(read(PACK_TABLES))
        self.assertEqual(len(tables), 11, "kRequiredTables read")
        for table, columns in tables.items():
            self.assertIn(table, b.SCHEMA, table)
            types = dict(b.SCHEMA[table])
            for column, rule in columns:
                self.assertIn(column, types, f"{table}.{column}")
                self.assertIn(types[column], RULE_TYPES[rule], f"{table}.{column} is {rule}")

    def test_the_guide_medians_are_county_columns(self):
        block = re.search(r"kMedianColumns\[\] = \{(.*?)\};", read(COMPOSE), re.S)
        medians = re.findall(r'"(\w+)"', block.group(1))
        self.assertEqual(len(medians), 14)
        counties = {c for c, _ in b.COUNTY_COLUMNS}
        self.assertEqual([m for m in medians if m not in counties], [])


if __name__ == "__main__":
    unittest.main()
