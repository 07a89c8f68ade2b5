#!/usr/bin/env python3
"""test_layers.py TARGETS SRC_ROOT - every library and program includes only headers of its own
and of the targets it links: a layer never reaches one above it or beside it.

TARGETS is the file crv_describe_targets writes. A header belongs to the target that lists it,
else to the one that builds the .cpp of the same name, else to the target with the most files in
its folder (a folder's header-only declarations belong to its main library)."""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(targets_file, src_root):
    src_root = os.path.realpath(src_root)
    targets = {}
    for line in open(targets_file, encoding='utf-8'):
        name, folder, sources, links = line.rstrip('\n').split('\t')
        files = [os.path.realpath(os.path.join(folder, s)) for s in sources.split()]
        targets[name] = (files, links.split())

    owner = {}
    for name, (files, _) in targets.items():
        for f in files:
            if f.endswith('.h'):
                owner.setdefault(f, name)
    for name, (files, _) in targets.items():
        for f in files:
            if f.endswith('.cpp'):
                owner.setdefault(f[:-4] + '.h', name)
    by_folder = collections.defaultdict(collections.Counter)
    for name, (files, _) in targets.items():
        for f in files:
            by_folder[os.path.dirname(f)][name] += 1

    def owner_of(header):
        if header in owner:
            return owner[header]
        counts = by_folder.get(os.path.dirname(header))
        return counts.most_common(1)[0][0] if counts else None

    def reach(name):
        seen, todo = set(), [name]
        while todo:
            t = todo.pop()
            if t in seen or t not in targets:
                continue
            seen.add(t)
            todo.extend(targets[t][1])
        return seen

    faults = []
    for name, (files, _) in sorted(targets.items()):
        allowed = reach(name)
        mine = set(files) | {h for h, o in owner.items() if o == name and os.path.exists(h)}
        for f in sorted(mine):
            if not os.path.exists(f):
                continue
            text = open(f, encoding='utf-8', errors='replace').read()
            for m in INCLUDE.finditer(text):
                inc = m.group(1)
                beside = os.path.realpath(os.path.join(os.path.dirname(f), inc))
                rooted = os.path.realpath(os.path.join(src_root, inc))
                header = beside if os.path.exists(beside) else rooted if os.path.exists(rooted) else None
                if header is None:
                    continue  # generated (export headers, moc) or from outside the tree
                o = owner_of(header)
                if o is not None and o not in allowed:
                    lineno = text.count('\n', 0, m.start()) + 1
                    faults.append(f'{os.path.relpath(f, os.path.dirname(src_root))}:{lineno}: {name} includes '
                                  f'{inc} of {o}, which it does not link')
    for fault in faults:
        print(fault)
    print(f'{len(targets)} targets checked')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
