"""Surgical edits of a scene file: replace the text of one value and leave every other byte alone.

The scene files are shared and hand-formatted; re-dumping a whole file would reformat the work of
others. `Doc` finds the exact character span of a value by a path of keys, list indices and
{"name": ...} matches, and swaps in new JSON text formatted like its neighbours.
"""
import json
import re

from town import dump

_ws = re.compile(r"[ \t\r\n]*")
_dec = json.JSONDecoder()


def _skip(s, i):
    return _ws.match(s, i).end()


def _value(s, i):
    """(start, end, node) of the JSON value at i; node is a dict/list of child spans or None."""
    i = _skip(s, i)
    c = s[i]
    if c == "{":
        node, j = {}, _skip(s, i + 1)
        if s[j] == "}":
            return i, j + 1, node
        while True:
            key, j = _dec.raw_decode(s, _skip(s, j))
            j = _skip(s, j)
            assert s[j] == ":"
            a, b, sub = _value(s, j + 1)
            node[key] = (a, b, sub)
            j = _skip(s, b)
            if s[j] == "}":
                return i, j + 1, node
            assert s[j] == ","
            j += 1
    if c == "[":
        node, j = [], _skip(s, i + 1)
        if s[j] == "]":
            return i, j + 1, node
        while True:
            a, b, sub = _value(s, j)
            node.append((a, b, sub))
            j = _skip(s, b)
            if s[j] == "]":
                return i, j + 1, node
            assert s[j] == ","
            j += 1
    _, j = _dec.raw_decode(s, i)
    return i, j, None


class Doc:
    def __init__(self, path):
        self.path = path
        with open(path) as f:
            self.text = f.read()

    def _locate(self, steps):
        a, b, node = _value(self.text, 0)
        for st in steps:
            if isinstance(st, dict):  # {"name": X}: the list entry whose "name" is X
                (k, want), = st.items()
                hits = [e for e in node if isinstance(e[2], dict) and k in e[2]
                        and json.loads(self.text[e[2][k][0]:e[2][k][1]]) == want]
                if len(hits) != 1:
                    raise KeyError(f"{self.path}: {len(hits)} entries with {k} = {want!r} at {steps}")
                a, b, node = hits[0]
            elif isinstance(st, int):
                a, b, node = node[st]
            else:
                if st not in node:
                    raise KeyError(f"{self.path}: no key {st!r} at {steps}")
                a, b, node = node[st]
        return a, b

    def get(self, *steps):
        a, b = self._locate(steps)
        return json.loads(self.text[a:b])

    def has(self, *steps):
        try:
            self._locate(steps)
            return True
        except (KeyError, IndexError):
            return False

    def set(self, value, *steps):
        a, b = self._locate(steps)
        line_start = self.text.rfind("\n", 0, a) + 1
        indent = len(self.text[line_start:a]) - len(self.text[line_start:a].lstrip(" "))
        self.text = self.text[:a] + dump(value, indent) + self.text[b:]
        json.loads(self.text)  # still one valid document

    def save(self):
        with open(self.path, "w") as f:
            f.write(self.text)
