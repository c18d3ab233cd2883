# Sourced by the scripts that run the real program (the end-to-end tests and
# the measuring scripts).  The single-instance lock is the user's own, so a
# copy of the game the user is playing, another build tree's tests or a
# measuring script would otherwise meet the copies a script starts.
#
#   run_with_own_lock "$0" "$@"
# re-executes the calling script (once) in a private mount namespace where
# /run/user is a fresh, empty file system holding only the user's own private
# folder: every copy the script starts takes a lock of its own there, apart
# from every other copy on the machine, and the folder goes with the last
# process of the namespace.  As root the namespace is a plain mount namespace;
# otherwise it is made inside a user namespace, where the user is root (the
# kernel may refuse that).  Inside the namespace it returns with own_lock=1.
# Where no namespace can be had the script shares the user's lock: it returns
# with own_lock=0, unless another copy of the game holds the lock; then it
# prints one line naming that copy's process id(s) and exits with 1, so that
# a run never fails later for a reason it does not say, nor passes without
# having run.
#
#   lock_files
# prints the lock files that exist in the folders the script's copies of the
# game take their lock in.

own_lock=0

run_with_own_lock() {
    local script="$1"; shift
    if [ "${ORVANTE_OWN_LOCK:-}" = "1" ]; then
        own_lock=1
        return 0
    fi
    local as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(--map-root-user)
    # The probe runs the same steps as the real run, so a kernel that refuses
    # any of them leaves the script in the user's own namespace.
    if command -v unshare >/dev/null &&
        unshare "${as_root[@]}" --mount --propagation private -- \
            sh -c 'mount -t tmpfs -o mode=0755 orvante-locks /run/user && mkdir -m 0700 "/run/user/$(id -u)"' \
            >/dev/null 2>&1; then
        export ORVANTE_OWN_LOCK=1
        exec unshare "${as_root[@]}" --mount --propagation private -- \
            sh -c 'mount -t tmpfs -o mode=0755 orvante-locks /run/user && mkdir -m 0700 "/run/user/$(id -u)" &&
                   exec bash "$0" "$@"' "$script" "$@"
    fi
    own_lock=0
    refuse_beside_running_copy
}

lock_files() {
    local folders=("/run/user/$(id -u)")
    # In the namespace the game always takes the private folder made there;
    # /tmp is still the machine's, and its fallback folder the user's own.
    [ "$own_lock" = 1 ] || folders+=("/tmp/orvante-$(id -u)")
    local folder
    for folder in "${folders[@]}"; do
        ls "$folder"/orvante-ORVANTE_ElMutex-*.lock 2>/dev/null
    done
}

# The process ids that have a lock file open.
lock_holders() {
    local file
    for file in $(lock_files); do
        flock -n "$file" true 2>/dev/null && continue
        find /proc/[0-9]*/fd -maxdepth 1 -lname "$file" 2>/dev/null | cut -d/ -f3
    done | sort -un | tr '\n' ' '
}

refuse_beside_running_copy() {
    local file held=0
    for file in $(lock_files); do
        flock -n "$file" true 2>/dev/null || held=1
    done
    [ "$held" -eq 0 ] && return 0
    local holders
    holders="$(lock_holders)"
    echo "FAIL - another copy of the game holds this user's single-instance lock${holders:+ (process ${holders% })}; end it, or run where a private mount namespace can be had, and start again"
    exit 1
}
