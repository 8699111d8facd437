# fish completion for zmexport: its options, and the objects it exports.
# Installed under each name of the program: the name is the file's.
set -l name (string replace -r '\\.fish$' '' -- (path basename (status filename)))
complete -c $name -f
complete -c $name -s h -l help -d 'print the help and exit'
complete -c $name -l version -d 'print the version and exit'
complete -c $name -s o -l output -x -a '(__zm_tools_files obj)' -d 'the OBJ file to write'
complete -c $name -k -a '(__zm_tools_files zm)'
