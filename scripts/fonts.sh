#!/usr/bin/env bash
# fonts.sh DEST: puts the embedded fonts and their licence texts into DEST, as
# assets/fonts.lock lists them. Run by CMake when it configures the UI.
#
# Tarballs are kept in a cache outside the repository (~/.cache/tolva/fonts), so a
# new build tree copies them again without fetching; a tarball whose SHA-256 is not
# the listed one is never used. DEST holds a stamp of the list it was made from:
# with the same list and every file present, nothing is done.
set -euo pipefail

dest=${1:?usage: fonts.sh DEST}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lock="$root/assets/fonts.lock"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tolva/fonts"

fail()
{
    echo "fonts.sh: $*" >&2
    exit 1
}

# Every file name the list promises in DEST.
expected_files()
{
    local package sum family faces face
    while read -r package sum family faces; do
        echo "$family-OFL.txt"
        for face in $faces; do
            echo "${face#*=}"
        done
    done < <(grep -v -e '^#' -e '^[[:space:]]*$' "$lock")
}

stamp=$(sha256sum "$lock" | cut -d ' ' -f 1)

if [ -f "$dest/.stamp" ] && [ "$(cat "$dest/.stamp")" = "$stamp" ]; then
    complete=1
    while read -r name; do
        [ -f "$dest/$name" ] || complete=0
    done < <(expected_files)
    [ "$complete" = 1 ] && exit 0
fi

command -v sha256sum >/dev/null || fail "sha256sum is missing"
mkdir -p "$cache" "$dest"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fetch SPEC SUM: prints the path of a cached tarball of SPEC whose digest is SUM.
fetch()
{
    local package=$1 sum=$2
    local tarball="$cache/$(echo "${package#@}" | tr '/@' '--').tgz"

    if [ -f "$tarball" ] && [ "$(sha256sum "$tarball" | cut -d ' ' -f 1)" = "$sum" ]; then
        echo "$tarball"
        return
    fi

    command -v npm >/dev/null || fail "npm is needed to fetch $package (scripts/setup.sh installs it)"
    echo "fonts.sh: fetching $package" >&2
    local packed="$work/pack"
    rm -rf "$packed" && mkdir -p "$packed"
    (cd "$packed" && npm pack "$package" --loglevel=error >/dev/null) || fail "npm pack $package failed"
    local got
    got=$(ls "$packed"/*.tgz 2>/dev/null | head -n 1)
    [ -n "$got" ] || fail "npm pack $package gave no tarball"

    local actual
    actual=$(sha256sum "$got" | cut -d ' ' -f 1)
    [ "$actual" = "$sum" ] || fail "$package has SHA-256 $actual, the list says $sum: not used"
    mv "$got" "$tarball"
    echo "$tarball"
}

out="$work/out"
mkdir -p "$out"

while read -r package sum family faces; do
    tarball=$(fetch "$package" "$sum")
    unpacked="$work/unpacked"
    rm -rf "$unpacked" && mkdir -p "$unpacked"
    members=(package/LICENSE_FONT)
    for face in $faces; do
        members+=("package/${face%%=*}")
    done
    tar -xzf "$tarball" -C "$unpacked" "${members[@]}" || fail "$package lacks a listed file"

    for face in $faces; do
        cp "$unpacked/package/${face%%=*}" "$out/${face#*=}"
    done

    # One line ending throughout, and a line feed at the end, whatever the package ships.
    sed -e 's/\r$//' "$unpacked/package/LICENSE_FONT" > "$out/$family-OFL.txt"
    [ -z "$(tail -c 1 "$out/$family-OFL.txt")" ] || echo >> "$out/$family-OFL.txt"
done < <(grep -v -e '^#' -e '^[[:space:]]*$' "$lock")

# Only replace files whose content changed, so that the build does not redo work.
for file in "$out"/*; do
    name=$(basename "$file")
    cmp -s "$file" "$dest/$name" || cp "$file" "$dest/$name"
done
echo "$stamp" > "$dest/.stamp"
