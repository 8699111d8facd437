# fish completion for zmexport: its options, and the objects it exports.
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
complete -c zmexport -f
complete -c zmexport -s h -l help -d 'print the help and exit'
complete -c zmexport -l version -d 'print the version and exit'
complete -c zmexport -s o -l output -x -a '(__zm_tools_files obj)' -d 'the OBJ file to write'
complete -c zmexport -k -a '(__zm_tools_files zm)'
