# fish completion for show: its option, and the objects it shows.
# The files with one of the extensions given, ignoring case, and the directories.
function __zm_tools_files
    set -l pattern '\\.('(string join '|' -- $argv)')$'
    set -l token (commandline -ct | string unescape)
    for f in $token*
        if test -d $f
            echo $f/
        else if string match -qir -- $pattern $f
            echo $f
        end
    end
end
complete -c show -f
complete -c show -l fps -x -d 'at most N frames a second'
complete -c show -k -a '(__zm_tools_files zm)'
