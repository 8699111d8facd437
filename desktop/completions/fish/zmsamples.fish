# fish completion for zmsamples: its options and the sample models.
# Installed under each name of the program: the name is the file's.
set -l name (string replace -r '\\.fish$' '' -- (path basename (status filename)))
complete -c $name -f
complete -c $name -s h -l help -d 'print the help and exit'
complete -c $name -l version -d 'print the version and exit'
complete -c $name -s o -l output -x -a '(__fish_complete_directories)' -d 'the directory to write into'
complete -c $name -l zm -d 'ready-made ZM objects instead'
complete -c $name -l replace -d 'replace files that differ from the samples'
complete -c $name -a 'torus sphere cube'
