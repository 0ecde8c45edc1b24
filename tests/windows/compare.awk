# Compares two outputs of zantor-host word by word: numbers within a tolerance, all else exactly.
# Usage: awk -v sheet=NAME -f compare.awk TOLERANCES EXPECTED ACTUAL

function abs(x) { return x < 0 ? -x : x }
function isNumber(word) { return word ~ /^-?[0-9]+(\.[0-9]+)?(E[-+][0-9]+)?$/ }

function chooseTolerance(    i) {
    relative = 1e-12
    absolute = 0
    for (i = 1; i <= rules; ++i)
        if (cell ~ ruleCells[i]) {
            relative = ruleRelative[i]
            absolute = ruleAbsolute[i]
        }
}

function agree(a, b) {
    if (isNumber(a) && isNumber(b))
        return abs(a - b) <= relative * abs(a) + absolute
    return (a "") == (b "")
}

function linesAgree(a, b,    wordsA, wordsB, count, i) {
    count = split(a, wordsA)
    if (count != split(b, wordsB))
        return 0
    for (i = 1; i <= count; ++i)
        if (!agree(wordsA[i], wordsB[i]))
            return 0
    return 1
}

FILENAME == ARGV[1] && $1 == sheet {
    ruleCells[++rules] = "^(" $2 ")$"
    ruleRelative[rules] = $3 + 0
    ruleAbsolute[rules] = $4 + 0
}

FILENAME == ARGV[2] { expected[++expectedLines] = $0 }

FILENAME == ARGV[3] {
    if ($0 !~ /^ / && $2 == "=") {
        cell = $1
        chooseTolerance()
    }
    if (!linesAgree(expected[++actualLines], $0)) {
        printf "%s differs by more than %g relative and %g absolute:\n", cell, relative, absolute
        printf "  expected %s\n  found    %s\n", expected[actualLines], $0
        failed = 1
    }
}

END {
    if (expectedLines == 0 || actualLines != expectedLines) {
        printf "expected %d lines, found %d\n", expectedLines, actualLines
        failed = 1
    }
    exit failed
}
