#!/usr/bin/env bash
# glExtensionInit() and glewInit() build the registry once on a fresh context:
# they make as many entry-point lookups as glExtension::getInstance() alone.
#   buildsOnce.sh PROGRAM PRELOAD
set -euo pipefail
program=$1
preload=$2
count() {
    LD_PRELOAD=$preload "$program" "$1" 2>&1 >/dev/null | sed -n 's/^lookups //p'
}
instance=$(count instance)
if [ -z "$instance" ] || [ "$instance" -le 100 ]; then
    echo "getInstance() made ${instance:-no} lookups"
    exit 1
fi
for way in init glewInit; do
    made=$(count $way)
    [ "$made" = "$instance" ] || { echo "$way made $made lookups, getInstance() $instance"; exit 1; }
done
echo "getInstance(), glExtensionInit() and glewInit() each made $instance lookups"
